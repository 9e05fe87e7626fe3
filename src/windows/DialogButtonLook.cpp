// DialogButtonLook: text colours of the action buttons.
#include "windows/DialogButtonLook.h"

#include "controls/NV_ImageButton.h"

namespace {
constexpr std::uint32_t C_UnavailableText = 0x00AFAFAF; // #AFAFAF
} // namespace

void DialogButtonLook::ShowUnavailable(TNV_ImageButton& Button)
{
    const QFont font = Button.FontNormal().Font;
    Button.SetFontNormal({font, C_UnavailableText});
    Button.SetFontEnter({font, C_UnavailableText});
    Button.SetFontDown({font, C_UnavailableText});
}
