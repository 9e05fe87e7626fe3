// Entry routine of the desktop program: the process-wide objects, the index
// connection and the main window, then the event loop.
#include "common/ProgramFolder.h"
#include "controls/NV_FontResolver.h"
#include "index/dbfrmDataModule.h"
#include "windows/BuiltMainFormDialogs.h"
#include "windows/QuitOnSignal.h"
#include "windows/SingleInstance.h"
#include "windows/SlidoraProcess.h"
#include "windows/frmMainForm.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Norvel"));
    QApplication::setApplicationName(QStringLiteral("Slidora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Slidora"));
    QGuiApplication::setDesktopFileName(QStringLiteral("slidora"));
    NV_FontResolver::InstallSubstitutes();
    // The icon theme's copy once installed; the generated pictures otherwise.
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(ProgramFolder::Path() + QStringLiteral("/Res/AppIcon/slidora-%1.png").arg(size));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("slidora"), icon));

    SlidoraProcess process;
    // Ctrl+Alt held at start lets a second instance run (where the desktop
    // tells a program its modifiers before it has a window; Wayland does not).
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    const bool skipCheck = held.testFlag(Qt::ControlModifier) && held.testFlag(Qt::AltModifier);
    SingleInstance instance;
    if (!skipCheck && !instance.Claim())
        return 0;
    if (!process.ConnectIndex()) {
        QMessageBox::critical(nullptr, QString::fromUtf16(C_DB_LoadFailedCaption), process.Error());
        return 1;
    }
    if (!process.HasCategories())
        QMessageBox::critical(nullptr, QStringLiteral("错误"),
                              QStringLiteral("配置文件config.xml损坏或加载失败，导致无法获取正确的信息。[01]"));

    BuiltMainFormDialogs dialogs;
    TfrmMainForm form(process.ControlCenter(), process.DataModule(), dialogs);
    frmMainForm = &form;
    form.setWindowTitle(QStringLiteral("Slidora V1.0　　"));
    form.show();
    QuitOnSignal quitOnSignal;
    QObject::connect(&instance, &SingleInstance::ShowRequested, &form, &TfrmMainForm::NM_FormShow_SetFocus);
    const int result = QApplication::exec();
    frmMainForm = nullptr;
    return result;
}
