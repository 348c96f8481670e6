#pragma once

// Registers the editor's pictures, icons and sounds (res/talvenor.qrc) with
// Qt's resource system. They live in a static library, whose automatic
// registration the linker may drop, so the program and the UI tests call this
// once at start, before loading ":/bitmaps/...", ":/icons/..." or
// ":/sounds/...". Calling it again is harmless.
void InitTalvenorResources();
