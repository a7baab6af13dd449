#pragma once
// The program's own messages (help, usage errors, failures, error boxes) in
// the language of the user's locale: German where the first of LC_ALL,
// LC_MESSAGES and LANG that is set names a German locale (de_*), the English
// source texts otherwise. The German texts are translations/talmiro_de.ts,
// compiled by lrelease into the program. Works without an application
// object. Page texts and menu captions are not messages; Qt's and the
// driver's messages stay as they come.

#include <QString>
#include <string>

// True when the locale asks for German messages.
bool GermanMessages();

// The translation of sourceText in context, or sourceText where there is none.
QString Translated(const char* context, const char* sourceText);

// The same as text in the locale's encoding, for exceptions and stderr lines.
std::string TranslatedText(const char* context, const char* sourceText);
