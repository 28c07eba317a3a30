// PBKDF2-HMAC-SHA-256 password hashes through Qt's password digestor; salts from the system's secure
// random source.
#include "password.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <charconv>

namespace vt {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr int kHashBytes = 32;
constexpr int kSaltBytes = 16;
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10'000'000;

int g_iterations = 310'000;

QByteArray bytes(std::string_view s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

QByteArray derive(std::string_view password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, bytes(password), salt, iterations,
                                              kHashBytes);
}

std::string compose(const QByteArray& salt, int iterations, const QByteArray& hash) {
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + salt.toBase64().toStdString() +
           "$" + hash.toBase64().toStdString();
}

struct Parsed {
    int iterations = 0;
    QByteArray salt, hash;
};

// Splits a stored hash; false when any part is missing or out of range.
bool parse(std::string_view stored, Parsed& out) {
    size_t a = stored.find('$');
    if (a == std::string_view::npos || stored.substr(0, a) != kScheme) return false;
    size_t b = stored.find('$', a + 1);
    if (b == std::string_view::npos) return false;
    size_t c = stored.find('$', b + 1);
    if (c == std::string_view::npos) return false;
    std::string_view count = stored.substr(a + 1, b - a - 1);
    auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), out.iterations);
    if (ec != std::errc() || end != count.data() + count.size()) return false;
    if (out.iterations < 1 || out.iterations > kMaxIterations) return false;
    auto decode = [](std::string_view part, QByteArray& into) {
        auto r = QByteArray::fromBase64Encoding(bytes(part), QByteArray::AbortOnBase64DecodingErrors);
        if (!r) return false;
        into = *r;
        return !into.isEmpty();
    };
    if (!decode(stored.substr(b + 1, c - b - 1), out.salt)) return false;
    if (!decode(stored.substr(c + 1), out.hash)) return false;
    return out.hash.size() == kHashBytes;
}

}  // namespace

int passwordIterations() {
    return g_iterations;
}

void setPasswordIterations(int iterations) {
    g_iterations = std::clamp(iterations, kMinIterations, kMaxIterations);
}

std::string hashPassword(std::string_view password) {
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    return compose(salt, g_iterations, derive(password, salt, g_iterations));
}

std::string hashPassword(std::string_view password, std::string_view salt, int iterations) {
    return compose(bytes(salt), iterations, derive(password, bytes(salt), iterations));
}

bool verifyPassword(std::string_view password, std::string_view stored) {
    Parsed p;
    if (!parse(stored, p)) return false;
    QByteArray got = derive(password, p.salt, p.iterations);
    // Constant time: every byte is looked at whatever the first difference.
    unsigned char diff = 0;
    for (int i = 0; i < kHashBytes; ++i) diff |= static_cast<unsigned char>(got[i] ^ p.hash[i]);
    return diff == 0;
}

bool isPasswordHash(std::string_view stored) {
    Parsed p;
    return parse(stored, p);
}

}  // namespace vt
