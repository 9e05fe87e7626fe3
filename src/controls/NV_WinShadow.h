// A soft drop shadow for a borderless window: watches the window's moves,
// resizes, showing and closing, and keeps a shadow window in step with it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>

class QWidget;
class TfrmShadow;

constexpr std::uint8_t C_ShadowAlpha_Default = 150;

class TNV_WinShadow : public QObject
{
    Q_OBJECT

public:
    // Owned by the window it decorates; the shadow window is created at once.
    explicit TNV_WinShadow(QWidget* AOwner);
    ~TNV_WinShadow() override;

    const QString& ImageFileName() const { return FImageFileName; }
    void SetImageFileName(const QString& Value) { FImageFileName = Value; }
    std::uint8_t Alpha() const { return FAlpha; }
    void SetAlpha(std::uint8_t Value) { FAlpha = Value; }
    // The shadow window, or none once the decorated window was asked to close.
    TfrmShadow* Win() const { return FWin.data(); }
    // Renders the shadow again; failures are ignored.
    void DoAlphaWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowOwner(bool render);

    QString FImageFileName;
    QPointer<QWidget> FOwner;
    QPointer<TfrmShadow> FWin;
    std::uint8_t FAlpha = C_ShadowAlpha_Default;
};
