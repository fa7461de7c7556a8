#pragma once

class QApplication;

// The window in the language of Orvalis's own words: Qt's dialogs and
// buttons (the file dialogs, the print dialog, "OK") in Qt's translation of
// the same language, and the whole layout mirrored where that language is
// written right to left.
void speakOwnLanguage(QApplication& app);
