// Drawn sample slides and texts, so the gallery needs no files besides the look.
#include "GallerySamples.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace GallerySamples {

namespace {
// Titles and hues both hold six entries, so ThumbnailJpeg picks a title and a colour with the same
// index modulo six; index 7, for example, gets the second title on the second hue.
const QStringList kTitles = {QStringLiteral("季度汇报"), QStringLiteral("产品发布"), QStringLiteral("年终总结"),
                             QStringLiteral("培训课件"), QStringLiteral("项目计划"), QStringLiteral("市场分析")};
const QColor kHues[] = {QColor(0x2B, 0x57, 0x9A), QColor(0xC0, 0x50, 0x4D), QColor(0x9B, 0xBB, 0x59),
                        QColor(0x80, 0x64, 0xA2), QColor(0x4B, 0xAC, 0xC6), QColor(0xF7, 0x96, 0x46)};
} // namespace

QByteArray ThumbnailJpeg(int index)
{
    // The slide has no alpha channel because the gradient below covers every pixel.
    QImage slide(256, 192, QImage::Format_RGB32);
    QPainter painter(&slide);
    const QColor hue = kHues[index % 6];
    // The diagonal gradient runs from a lighter tint of the hue (150%) at the top left to the
    // plain hue at the bottom right.
    QLinearGradient gradient(0, 0, 256, 192);
    gradient.setColorAt(0, hue.lighter(150));
    gradient.setColorAt(1, hue);
    painter.fillRect(slide.rect(), gradient);
    // A half-transparent white bar sits between the title box and the page line.
    painter.fillRect(QRect(16, 120, 224, 6), QColor(255, 255, 255, 160));
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(16, 40, 224, 70), Qt::AlignLeft | Qt::AlignVCenter, kTitles[index % kTitles.size()]);
    font.setPixelSize(14);
    font.setBold(false);
    painter.setFont(font);
    // The page number is one-based, so index 0 reads as page 1.
    painter.drawText(QRect(16, 136, 224, 30), Qt::AlignLeft, QStringLiteral("第 %1 页").arg(index + 1));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    slide.save(&buffer, "JPEG", 85);
    return bytes;
}

QString ClipName(int index)
{
    // The name is the title, an underscore and the one-based index padded with zeros to three
    // digits, then ".pptx": index 6 gives the first title with "_007". Padding sets only a minimum
    // width, so index 1000 gives "_1001".
    return QStringLiteral("%1_%2.pptx").arg(kTitles[index % kTitles.size()]).arg(index + 1, 3, 10, QLatin1Char('0'));
}

QStringList Tags()
{
    // Sixteen tags; the last is very long so the label grid has to lay out a tag wider than usual.
    return {QStringLiteral("商务"),       QStringLiteral("简约"),
            QStringLiteral("科技风"),     QStringLiteral("中国风"),
            QStringLiteral("扁平化"),     QStringLiteral("图表"),
            QStringLiteral("时间轴"),     QStringLiteral("团队介绍"),
            QStringLiteral("数据可视化"), QStringLiteral("目录页"),
            QStringLiteral("封面"),       QStringLiteral("结束页"),
            QStringLiteral("流程图"),     QStringLiteral("对比"),
            QStringLiteral("地图"),       QStringLiteral("一个特别长特别长特别长特别长的标签文字")};
}

} // namespace GallerySamples
