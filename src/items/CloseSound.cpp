#include "items/CloseSound.h"

#include <QDialog>

#include "widgets/Prompts.h"
#include "widgets/SoundCue.h"

void OnCloseSound(QDialog& dialog)
{
    PlaySoundCue(kDialogCue);
    dialog.reject();
}
