// The cues the program plays with PlaySoundCue: numbers of the
// program's WAVE resources, named by what the user just did.
#pragma once

enum SoundCue : int {
    kSelectionCue = 159,   // picked another item or officer
    kConfirmCue = 161,     // confirmed an edit in a dialog
    kDialogCue = 162,      // opened or closed a dialog
};
