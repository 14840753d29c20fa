#pragma once
// The stream cipher (RC4) of texts stored enciphered in piece files. It only obscures the text:
// the key is shared by every installation that exchanges files, so it protects no secret.
#include <cstddef>
#include <string>
#include <string_view>

// The key as installed: the setting STORED_TEXT_KEY of section CIPHER of the program INI when
// set, else the key the stored files were written with.
std::string StoredTextKey();
// Sets the key for the run (the program INI loader does; tests too). Empty restores the default.
void SetStoredTextKey(std::string_view key);

// Enciphers or deciphers `length` bytes in place with the installed key; returns `length`.
int Rc4Crypt(void* buffer, int length);
// The same with an explicit key.
int Rc4Crypt(void* buffer, int length, std::string_view key);
