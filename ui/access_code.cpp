/*
 * Creates and checks the stored hashes of access codes. NewHash draws a salt and HashCode joins it
 * to the digest; Check takes the salt back out of the stored text and repeats the same
 * calculation. The round count and the order in which salt and code are mixed are therefore part
 * of the stored form: changing either makes existing hashes stop matching.
 */
#include "ui/access_code.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include "platform/ini.h"

namespace ui {

namespace {

constexpr int kRounds = 20000;

std::string Digest(const std::string& code, const std::string& salt) {
  QByteArray d = QByteArray::fromStdString(salt + code);
  for (int i = 0; i < kRounds; ++i) {
    d.append(QByteArray::fromStdString(salt));
    d = QCryptographicHash::hash(d, QCryptographicHash::Sha256);
  }
  return d.toHex().toStdString();
}

}  // namespace

std::string AccessCode::HashCode(const std::string& code, const std::string& salt) {
  return salt + "$" + Digest(code, salt);
}

std::string AccessCode::NewHash(const std::string& code) {
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words, 4);
  // The 16 random bytes become 32 hex digits, which cannot contain the '$' that ends the salt.
  const QByteArray salt(reinterpret_cast<const char*>(words), sizeof words);
  return HashCode(code, salt.toHex().toStdString());
}

AccessCode AccessCode::FromIni(const std::string& iniPath, const char* key) {
  return AccessCode(platform::IniReadString(iniPath, "GENERAL", key, ""));
}

// Both parts must be present: "ab$" and "$ab" count as not set.
bool AccessCode::Enabled() const {
  const size_t sep = stored_.find('$');
  return sep != std::string::npos && sep > 0 && sep + 1 < stored_.size();
}

bool AccessCode::Check(const std::string& typed) const {
  if (!Enabled()) return false;
  const std::string salt = stored_.substr(0, stored_.find('$'));
  const std::string want = HashCode(typed, salt);
  // The loop below indexes both strings, so their lengths must be equal.
  if (want.size() != stored_.size()) return false;
  unsigned diff = 0;  // the same time whatever the first wrong character
  for (size_t i = 0; i < want.size(); ++i) diff |= static_cast<unsigned char>(want[i] ^ stored_[i]);
  return diff == 0;
}

}  // namespace ui
