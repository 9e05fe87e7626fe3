// The link image: a configured picture (animated when it is a GIF), centred,
// that opens a configured web address when clicked.
#pragma once

#include <QLabel>
#include <QString>
#include <memory>

class QMovie;

inline const QString C_XML_Node_ImageHTML = QStringLiteral("ImageHTML");
inline const QString C_XML_Url = QStringLiteral("Url");
inline const QString C_XML_Image = QStringLiteral("Image");
inline const QString csPrefix = QStringLiteral("http://");

// The address opened for a configured one: "http://" in front unless it holds "http://"
// somewhere or starts with a scheme of its own ("https://", "ftp://", "mailto:"), kept as it is.
QString LinkAddress(const QString& Url);
// Opens the address in the default web browser; false when nothing could open it.
bool OpenUrl(const QString& Url);

class TNV_ImageHTML : public QLabel
{
    Q_OBJECT

public:
    explicit TNV_ImageHTML(QWidget* parent = nullptr);
    ~TNV_ImageHTML() override;

    bool LoadFromXML(const QString& FileName);
    bool IsImageGif() const;

    const QString& Url() const { return FUrl; }
    void SetUrl(const QString& Value) { FUrl = Value; }
    const QString& ImageFileName() const { return FImageFileName; }
    // The animation of a GIF picture, or none.
    QMovie* Animation() const { return FMovie.get(); }

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString FUrl;
    QString FImageFileName;
    std::unique_ptr<QMovie> FMovie;
    bool FPressed = false;
};
