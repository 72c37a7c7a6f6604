#pragma once

class QDir;
class QWidget;

// Shows the window, renders it to "<object name>.png" in `folder` and says so on standard output (name,
// caption, size, file): the screenshots of the window programs. False when the image cannot be written.
bool saveWindowImage(QWidget& window, const QDir& folder);
