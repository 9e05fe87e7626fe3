// A fresh library for each classify test with the shipped look, packages made
// in code and imported, and a gate that holds the library's write.
#pragma once

#include "windows/DialogLibraryFixture.h"

#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>

class TNV_DB_FieldValue_Tag;

namespace ShippedCategory = Cat;

class ClassifyFixture : public DialogLibraryFixture
{
protected:
    ClassifyFixture();
    ~ClassifyFixture() override;
    void TearDown() override;

    // Makes `count` packages with these texts and imports them into the folder
    // of `level1Index` (5: the bin, for an empty category); returns their files
    // in the library, in order.
    QStringList importClips(const QString& prefix, int count, int level1Index, const QString& category,
                            const QString& keywords = {}, const QString& subject = {});
    // Positions of these files in the current rows.
    TIntegerList rowsOf(const QStringList& files) const;
    TNV_DB_FieldValue_Tag* rowOf(const QString& file) const;
    // The five core texts of a package as an independent namespace-aware reader sees them.
    static std::array<QString, 5> coreTexts(const QString& file);

    // Holds the worker once the library's write has done `packages` packages
    // (the write's task inside the dialog's, after the dialog's own loop) until
    // released; `reached` tells the test it holds there.
    void holdWriteAfter(int asked, int packages);
    // The same hold as a dialog's before-write hook: the worker waits there,
    // before the library's write starts, until released.
    std::function<void()> holdBeforeWrite();
    void releaseWrite() { FRelease = true; }
    bool writeHeld() const { return FReached.load(); }

    // Takes the last classification write back as Ctrl+Z does, through the
    // undo dialog; true when the dialog closed by itself (everything came back).
    bool undoLastWrite();

private:
    void waitForRelease() const;

    std::atomic<bool> FReached{false};
    std::atomic<bool> FRelease{false};
    int FObserver = -1;
};
