// The label grid's list, selection, flowing layout, scroll arithmetic, look
// loading and off-screen painting.
#include "controls/NV_LabelGrid.h"

#include "common/DebugMode.h"

#include "controls/NV_Color.h"
#include "controls/NV_FontResolver.h"
#include "controls/NV_LookXml.h"
#include "controls/NV_Rect.h"

#include <QEvent>
#include <QFileInfo>
#include <QPainter>
#include <cmath>

namespace {
int RoundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}
} // namespace

TNV_LabelGrid::TNV_LabelGrid(QWidget* AOwner) : QWidget(AOwner), FMetrics(font())
{
    NV_FontResolver::InstallSubstitutes();
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetFontColor(0);
    SetFontSelectColor(0);
}

TNV_LabelGrid::~TNV_LabelGrid() = default;

bool TNV_LabelGrid::LoadFromXML(const QString& FileName)
{
    try {
        if (!QFileInfo(FileName).isFile())
            return false;
        if (FIsXMLLoaded)
            return true;
        TNV_LookXml look;
        if (!look.Load(FileName))
            return false;
        const TNV_LookXmlNode* node = look.Section(C_XML_Node_LabelGrid);
        if (node == nullptr)
            return false;
        SetFontColor(node->ReadColor(QStringLiteral("FontColor"), C_Default_FontColor));
        SetFontSelectColor(node->ReadColor(QStringLiteral("FontSelectColor"), C_Default_FontSelectColor));
        FScrollWidth = node->ReadInteger(QStringLiteral("ScrollWidth"), C_Default_LabelScrollWidth);
        FScrollMinHeight = node->ReadInteger(QStringLiteral("ScrollMinHeight"), C_Default_LabelScrollMinHeight);
        FScrollSliderColorNormal = NV_Color::ResolvePlatformColor(
            node->ReadColor(QStringLiteral("ScrollSliderColorNormal"), C_Default_LabelScrollSliderColor));
        FScrollSliderColorEnter = NV_Color::ResolvePlatformColor(
            node->ReadColor(QStringLiteral("ScrollSliderColorEnter"), C_Default_LabelScrollSliderColor));
        FScrollSliderColorDown = NV_Color::ResolvePlatformColor(
            node->ReadColor(QStringLiteral("ScrollSliderColorDown"), C_Default_LabelScrollSliderColor));
        FMeMargins = node->ReadMargins(QStringLiteral("MeMargins"));
        FCellMargins = node->ReadMargins(QStringLiteral("CellMargins"));
        FScrollMargins = node->ReadMargins(QStringLiteral("ScrollMargins"));
        FIsXMLLoaded = true;
        FBufferDirty = true;
        return true;
    } catch (...) {
        if (IsRaise.load())
            throw;
        return false;
    }
}

TNV_LabelGrid_Item* TNV_LabelGrid::AddCell()
{
    FCellList.push_back(std::make_unique<TNV_LabelGrid_Item>(this));
    return FCellList.back().get();
}

bool TNV_LabelGrid::Calc_CellRect()
{
    FMetrics = QFontMetrics(font());
    FRowCount = 0;
    if (FCellList.empty())
        return false;
    const QRect gr = GetClientRect();
    QPoint p = gr.topLeft();
    int row = 0;
    for (int i = 0; i < CellCount(); ++i) {
        TNV_LabelGrid_Item* label = FCellList[static_cast<std::size_t>(i)].get();
        if (!label->Calc_SetRect(i, row, p, gr)) {
            p.setX(gr.left());
            p.ry() += label->GetTextHeight(true);
            ++row;
            label->Calc_SetRect(i, row, p, gr);
        }
        p.rx() += label->CellRect().width();
    }
    FRowCount = FCellList.back()->Row() + 1;
    return false;
}

TNV_LabelGrid_Item* TNV_LabelGrid::Item(int Index) const
{
    return CheckIndex(Index) ? FCellList[static_cast<std::size_t>(Index)].get() : nullptr;
}

bool TNV_LabelGrid::SelectItem(int Index) const
{
    const TNV_LabelGrid_Item* item = Item(Index);
    return item != nullptr && item->Selected();
}

void TNV_LabelGrid::SetSelectItem(int Index, bool Value)
{
    if (TNV_LabelGrid_Item* item = Item(Index))
        item->SetSelected(Value);
}

bool TNV_LabelGrid::SelectItemAll() const
{
    if (FCellList.empty())
        return false;
    for (const auto& item : FCellList) {
        if (!item->Selected())
            return false;
    }
    return true;
}

void TNV_LabelGrid::SetSelectItemAll(bool Value)
{
    for (const auto& item : FCellList)
        item->SetSelected(Value);
}

TIntegerList TNV_LabelGrid::SelectItemList() const
{
    TIntegerList list;
    for (int i = 0; i < CellCount(); ++i) {
        if (FCellList[static_cast<std::size_t>(i)]->Selected())
            list.Add(i);
    }
    return list;
}

void TNV_LabelGrid::SetSelectItemList(const TIntegerList* Value)
{
    if (Value == nullptr)
        return;
    for (const std::int32_t index : *Value)
        SetSelectItem(index, true);
}

bool TNV_LabelGrid::IsHasSelected() const
{
    return SelectIndex() >= 0;
}

int TNV_LabelGrid::SelectIndex() const
{
    for (int i = 0; i < CellCount(); ++i) {
        if (FCellList[static_cast<std::size_t>(i)]->Selected())
            return i;
    }
    return -1;
}

int TNV_LabelGrid::FindStartIndexOfRow(int nRow) const
{
    for (int i = 0; i < CellCount(); ++i) {
        if (FCellList[static_cast<std::size_t>(i)]->Row() == nRow)
            return i;
    }
    return -1;
}

QRect TNV_LabelGrid::GetClientRect() const
{
    return RectLTRB(FMeMargins.left(), FMeMargins.top(), width() - FMeMargins.right() - StripWidth(),
                    height() - FMeMargins.bottom());
}

// ---- Scrolling ----

int TNV_LabelGrid::RowH() const
{
    // The line height of the font, the same for "测" as for any label text.
    return FMetrics.height() + FCellMargins.top() + FCellMargins.bottom();
}

int TNV_LabelGrid::RowDisplayCount() const
{
    const int pitch = RowH();
    return pitch > 0 ? qMax(0, GetClientRect().height() / pitch) : 0;
}

int TNV_LabelGrid::ScrollRowCount() const
{
    return qMax(0, FRowCount - RowDisplayCount());
}

int TNV_LabelGrid::TrackHeight() const
{
    return height() - FScrollMargins.top() - FScrollMargins.bottom();
}

QRect TNV_LabelGrid::ScrollRect(bool IsGlobal) const
{
    if (IsGlobal)
        return QRect(width() - StripWidth(), 0, StripWidth(), height());
    return QRect(width() - FScrollWidth, FScrollMargins.top(), FScrollWidth, TrackHeight());
}

int TNV_LabelGrid::ScrollSliderHeight() const
{
    const int trackH = TrackHeight();
    const double denominator = static_cast<double>(height()) + static_cast<double>(RowH()) * ScrollRowCount();
    int h = 0;
    if (denominator != 0)
        h = static_cast<int>(std::trunc(static_cast<double>(trackH) * height() / denominator));
    h = qMin(h, trackH);
    return qMax(h, FScrollMinHeight);
}

int TNV_LabelGrid::ScrollYSiteRowToPos(int Scroll_Y) const
{
    const int rows = ScrollRowCount();
    if (rows == 0)
        return 0;
    return RoundHalfEven(static_cast<double>(Scroll_Y) * (TrackHeight() - ScrollSliderHeight()) / rows);
}

int TNV_LabelGrid::ScrollYSitePosToRow(int Scroll_YPos) const
{
    const int free = TrackHeight() - ScrollSliderHeight();
    if (free == 0)
        return 0;
    return RoundHalfEven(static_cast<double>(Scroll_YPos) * ScrollRowCount() / free);
}

void TNV_LabelGrid::SetScrollY(std::int32_t Value)
{
    FScrollY = qMin(qMax(0, Value), ScrollRowCount());
    SetScrollYPos(ScrollYSiteRowToPos(FScrollY));
}

void TNV_LabelGrid::SetScrollYPos(std::int32_t Value)
{
    FScrollYPos = qMax(0, Value);
    const int sliderH = ScrollSliderHeight();
    if (FScrollYPos + sliderH > TrackHeight())
        FScrollYPos = TrackHeight() - sliderH;
}

QRect TNV_LabelGrid::ScrollSliderRect(bool IsScrollYPos)
{
    const QRect track = ScrollRect(false);
    const int sliderH = ScrollSliderHeight();
    QRect slider(track.left(), track.top(), track.width(), sliderH);
    if (IsScrollYPos) {
        SetScrollY(FScrollY);
        int offset = FScrollYPos;
        if (offset + sliderH > track.height())
            offset = track.height() - sliderH;
        slider.translate(0, offset);
    }
    return slider;
}

// ---- Colours and painting ----

void TNV_LabelGrid::SetFontColor(std::uint32_t Value)
{
    FFontColor = NV_Color::ResolvePlatformColor(Value);
    FFontQColor = NV_Color::FromPlatform(FFontColor);
}

void TNV_LabelGrid::SetFontSelectColor(std::uint32_t Value)
{
    FFontSelectColor = NV_Color::ResolvePlatformColor(Value);
    FFontSelectQColor = NV_Color::FromPlatform(FFontSelectColor);
}

void TNV_LabelGrid::SetColor(std::uint32_t Value)
{
    FColor = Value;
    Paint();
}

void TNV_LabelGrid::Paint()
{
    ++FRepaintCount;
    FBufferDirty = true;
    update();
}

QImage TNV_LabelGrid::RenderImage(qreal devicePixelRatio)
{
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1;
    QImage image(qMax(1, qRound(width() * dpr)), qMax(1, qRound(height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    RenderTo(image);
    return image;
}

void TNV_LabelGrid::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    const qreal dpr = devicePixelRatioF();
    const QSize deviceSize(qMax(1, qRound(width() * dpr)), qMax(1, qRound(height() * dpr)));
    if (FBuffer.size() != deviceSize || FBuffer.devicePixelRatio() != dpr) {
        FBuffer = QImage(deviceSize, QImage::Format_ARGB32_Premultiplied);
        FBuffer.setDevicePixelRatio(dpr);
        FBufferDirty = true;
    }
    if (FBufferDirty) {
        RenderTo(FBuffer);
        FBufferDirty = false;
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), FBuffer);
}

void TNV_LabelGrid::RenderTo(QImage& image)
{
    QPainter painter(&image);
    try {
        painter.fillRect(QRect(0, 0, width(), height()), NV_Color::FromPlatform(FColor));
        const int start = FindStartIndexOfRow(FScrollY);
        if (start < 0)
            return;
        const int offsetY = FCellList[static_cast<std::size_t>(start)]->CellRect().top();
        painter.setFont(font());
        const int displayRows = RowDisplayCount();
        for (int i = start; i < CellCount(); ++i) {
            const TNV_LabelGrid_Item* label = FCellList[static_cast<std::size_t>(i)].get();
            if (label->Row() - FScrollY >= displayRows)
                break;
            label->Paint(painter, offsetY);
        }
        if (ScrollRowCount() > 0) {
            const std::uint32_t color = FScrollSliderState == nvsssEnter  ? FScrollSliderColorEnter
                                        : FScrollSliderState == nvsssDown ? FScrollSliderColorDown
                                                                          : FScrollSliderColorNormal;
            painter.fillRect(ScrollSliderRect(true), NV_Color::FromPlatform(color));
        }
    } catch (...) {
        if (IsRaise.load())
            throw;
        // What was drawn stays; the copy to the screen still happens.
    }
}

void TNV_LabelGrid::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FMetrics = QFontMetrics(font());
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        Paint();
}
