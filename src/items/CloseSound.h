// The "닫기" button of the item dialogs, the quantity prompt and the treasure
// catalogue: one cue, then the dialog ends as cancelled. Escape cancels the
// same dialogs without a sound.
#pragma once

class QDialog;

void OnCloseSound(QDialog& dialog);
