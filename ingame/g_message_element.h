// A button of the desktop's message column: the scroll of its message's kind over the
// desktop's background, lighter under the pointer; disabled and empty without a message.
#pragma once
#include "gui/gui_element.h"

constexpr u16 G_MESSAGE_ELEMENT_NONE = 0xFFFF;

class G_MESSAGE_ELEMENT : public GUI_ELEMENT {
public:
    void Draw(GFX_VIEW* view) override;

    // No help text, no access key; disabled until it gets a message.
    void Construct(const SYS_RECT& area, u16 command, u8 style);
    // The message list's index it shows (G_MESSAGE_ELEMENT_NONE for none); enabled exactly
    // while it shows one.
    void SetMessage(u16 message);
    u16 GetMessage() const { return Message; }

private:
    u16 Message = G_MESSAGE_ELEMENT_NONE;
};
