// The tag, star and filter dialogs over the window tests' library, with 200
// more clips in the third category (for rating by keys), the real dialogs
// plugged into the main window, and helpers that act inside a modal dialog.
#pragma once

#include "WindowFixture.h"
#include "windows/BuiltMainFormDialogs.h"
#include "windows/frmDialogBase.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

class TNV_DB_FieldValue_Tag;

inline constexpr int kRateClips = 200;
inline constexpr int kRateLevel1 = 2;

class TagStarFixture : public WindowFixture
{
protected:
    static void SetUpTestSuite();

    // The main window with the real dialogs, showing one level-1 view listed to its end.
    TfrmMainForm& openView(int level1Index);
    void waitListed();
    // Selects grid cells as a user's clicks would have.
    void selectCells(const QList<int>& cells);
    // Files of the view's rows at these positions, and back: a write may change the order.
    QStringList filesOf(const QList<int>& rows) const;
    QList<int> rowsOf(const QStringList& files) const;
    // The stored row of a file, read from the index now.
    static std::unique_ptr<TNV_DB_FieldValue_Tag> storedRow(const QString& file);
    // Keywords (flags and stars) and description (tags) as docProps/core.xml holds them.
    static QString keywordsOf(const QString& file);
    static QStringList tagsOf(const QString& file);
    // The text of the count label.
    QString countText() const;

    // Runs `act` on the dialog once it shows (inside its modal loop), after `open` asked for it.
    template <class Dialog>
    static bool whileOpen(const QPointer<Dialog>& instance, const std::function<void()>& open,
                          const std::function<void(Dialog&)>& act)
    {
        bool ran = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (ran || instance.isNull() || !instance->isVisible())
                return;
            ran = true;
            poll.stop();
            act(*instance);
            // A check that failed inside must not leave the modal dialog open.
            if (!instance.isNull() && instance->isVisible() && !instance->IsWorking())
                instance->done(TfrmDialogBase::C_ModalCancel);
        });
        poll.start();
        open();
        return waitFor([&] { return ran && instance.isNull(); });
    }
    // Clicks a control of a dialog, or a point inside it, through the dialog's window.
    static void clickIn(TfrmDialogBase& dialog, QWidget* control, const QPoint& at = QPoint(-1, -1));
    static bool waitWorkDone(TfrmDialogBase& dialog);

    BuiltMainFormDialogs dialogs;
};
