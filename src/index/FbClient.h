// The Firebird client library's process-wide entry points, its error type and
// a status holder; only the index module includes this header.
#pragma once

#include <QString>
#include <firebird/Interface.h>

#include <stdexcept>

// Every failure inside the Firebird layer surfaces as this exception; the
// index operations catch it at their boundary and report by their result.
class EFbError : public std::runtime_error
{
public:
    explicit EFbError(const QString& message, bool conflict = false);
    QString Message() const;
    // The engine refused the work because another attachment holds or has
    // changed the same rows (lock conflict, update conflict, deadlock, lock
    // wait timed out): the same work may succeed when tried again.
    bool IsConflict() const { return FConflict; }

private:
    bool FConflict;
};

// Owns one IStatus wrapped for exceptions; one per operation in progress.
class TFbStatus
{
public:
    TFbStatus();
    ~TFbStatus();
    TFbStatus(const TFbStatus&) = delete;
    TFbStatus& operator=(const TFbStatus&) = delete;

    Firebird::ThrowStatusWrapper* operator&() { return &FWrapper; }

private:
    Firebird::IStatus* FStatus;
    Firebird::ThrowStatusWrapper FWrapper;
};

class TFbClient
{
public:
    static Firebird::IMaster* Master();
    static Firebird::IUtil* Util();
    // The dispatcher that picks a provider (embedded engine or remote) per connection.
    static Firebird::IProvider* Provider();
    static QString FormatStatus(const Firebird::IStatus* status);
    // The error the status describes, with its conflict mark.
    static EFbError ErrorOf(const Firebird::IStatus* status);
    // Runs body, turning the library's exception into EFbError with readable text.
    template <class Body>
    static auto Guard(Body&& body) -> decltype(body())
    {
        try {
            return body();
        } catch (const Firebird::FbException& error) {
            throw ErrorOf(error.getStatus());
        }
    }
};
