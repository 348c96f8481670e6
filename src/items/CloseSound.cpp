#include "items/CloseSound.h"

#include <QDialog>

#include "shell/controls/Prompts.h"

void OnCloseSound(QDialog& dialog)
{
    PlaySoundCue(162);
    dialog.reject();
}
