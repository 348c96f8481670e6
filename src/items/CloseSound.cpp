#include "items/CloseSound.h"

#include <QDialog>

#include "widgets/SoundCue.h"
#include "widgets/Prompts.h"

void OnCloseSound(QDialog& dialog)
{
    PlaySoundCue(kDialogCue);
    dialog.reject();
}
