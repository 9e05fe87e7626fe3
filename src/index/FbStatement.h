// One prepared statement of an attachment, executed with bound values.
#pragma once

#include "index/FbMessage.h"

#include <QString>
#include <QVariant>
#include <firebird/Interface.h>

#include <memory>

class TFbCursor;
class TFbTransaction;

class TFbStatement
{
public:
    TFbStatement(Firebird::IAttachment* attachment, TFbTransaction& transaction, const QString& sql);
    ~TFbStatement();
    TFbStatement(const TFbStatement&) = delete;
    TFbStatement& operator=(const TFbStatement&) = delete;

    // The position of the first text value too long for its parameter, -1 when all fit.
    int FirstTooLong(const QVariantList& values) const { return FInput->FirstTooLong(values); }
    // Runs a statement without a result set (or a procedure call with outputs ignored).
    void Execute(TFbTransaction& transaction, const QVariantList& values);
    // Opens the result set; the statement must outlive the cursor.
    std::unique_ptr<TFbCursor> Open(TFbTransaction& transaction, const QVariantList& values);

private:
    Firebird::IAttachment* FAttachment;
    Firebird::IStatement* FHandle = nullptr;
    std::unique_ptr<TFbMessage> FInput;
    Firebird::IMessageMetadata* FOutputMetadata = nullptr;
};
