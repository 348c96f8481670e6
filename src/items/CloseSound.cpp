#include "items/CloseSound.h"

#include <QDialog>

#include "items/SoundCue.h"
#include "shell/controls/Prompts.h"

void OnCloseSound(QDialog& dialog)
{
    PlaySoundCue(kDialogCue);
    dialog.reject();
}
