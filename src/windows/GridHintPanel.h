// The loading notice over the grid: white, framed, one line of text.
#pragma once

#include <QFont>
#include <QWidget>

inline const QString C_GridHintText = QStringLiteral("正在加载，请稍候...");

class GridHintPanel : public QWidget
{
public:
    explicit GridHintPanel(QWidget* Parent);

    // The line shown; C_GridHintText until changed.
    void SetText(const QString& Text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont FFont;
    QString FText = C_GridHintText;
};
