#pragma once

// Registers the editor's pictures, icons and sounds (res/talvenor.qrc) with
// Qt's resource system. They live in a static library, whose automatic
// registration the linker may drop, so the program and the UI tests call this
// once at start, before loading ":/bitmaps/...", ":/icons/..." or
// ":/sounds/...", and Qt's Korean translation, ":/translations/qtbase_ko.qm",
// when the build found it. Calling it again is harmless.
void InitTalvenorResources();
