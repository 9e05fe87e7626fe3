// BusyAnimation: the looping busy indicator the operation dialogs show while they work.
#pragma once

#include <QByteArray>

class BusyAnimation
{
public:
    // The finished GIF file: a ring of dots whose bright head runs round once per second.
    static QByteArray RenderGif();
};
