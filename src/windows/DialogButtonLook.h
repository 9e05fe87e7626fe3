// Looks the dialogs give their action buttons beyond the frame's own.
#pragma once

class TNV_ImageButton;

namespace DialogButtonLook {
// Grey text in every look but the disabled one: the button still answers
// (with a hint), but says that it has nothing to act on.
void ShowUnavailable(TNV_ImageButton& Button);
} // namespace DialogButtonLook
