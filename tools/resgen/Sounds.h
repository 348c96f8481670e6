#pragma once

#include <QByteArray>

// A complete WAV file (16-bit PCM, mono, 22050 Hz) for sound cue 158, 159, 161
// or 162: 159 a soft blip for a changed selection, 161 a two-note chime for a
// confirmed edit, 162 a whoosh ending in a pop for a dialog opening or closing,
// and 158 a low tock that the editor keeps but never plays.
QByteArray SynthesiseCue(int id);
