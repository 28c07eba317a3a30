/*
 * Turns a clear text into a sealed one and back, with the key read from its file for each call and
 * wiped from memory after use. sealSecret lays out nonce, cipher text and tag in one buffer,
 * encodes it as base64 and puts the prefix before it; openSecret takes the same steps backwards
 * and returns text only once the tag has proved right. Both need the same "secret.key": when that
 * file is lost or replaced, texts sealed before can no longer be opened. Failures come back as an
 * empty optional, with the reason in `error` if the caller gave one.
 */
#include "platform/secret.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/private_file.h"

namespace vt {
namespace {

constexpr std::string_view kPrefix = "vtsec1:";
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
using Key = std::array<unsigned char, kKeySize>;

// Returns false so that a caller can report and return in one statement; `error` may be null.
bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// Reads the key, making it on first use. The file is opened without following a link, created exclusively
// as a private file, and made private when it was found readable or writable by others; a file that is not
// the user's own is refused, never narrowed.
bool loadKey(Key& key, std::string* error) {
    const std::string path = resolvePath("secret.key");
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        fd = openPrivateFile(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
        if (fd >= 0) {
            // The key counts as made once all 32 bytes are written and synced to disk, so that
            // nothing is sealed under a key a crash could lose. Otherwise the file is removed, or
            // the next call would find a key cut short.
            const bool made = RAND_bytes(key.data(), int(key.size())) == 1 &&
                              ::write(fd, key.data(), key.size()) == ssize_t(key.size()) && ::fsync(fd) == 0;
            ::close(fd);
            if (made) return true;
            ::unlink(path.c_str());
            return fail(error, "密钥文件无法写入");
        }
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);  // made meanwhile by another process
        if (fd < 0) return fail(error, "密钥文件无法读取");
    }
    struct stat st {};
    // Asked of the open descriptor, not of the path, so the file checked is the one read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return fail(error, "密钥文件不属于本用户");
    }
    // 077 covers the bits of group and others: mode 0644 leaves 044 and is narrowed, 0600 leaves
    // 0.
    if ((st.st_mode & 077) != 0) makePrivateFile(fd);
    const bool read = ::read(fd, key.data(), key.size()) == ssize_t(key.size());
    ::close(fd);
    return read || fail(error, "密钥文件已损坏");
}

struct CipherFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

// Four characters for each three bytes begun: 33 bytes give 44. EVP_EncodeBlock also writes a
// closing zero, which falls on the string's own terminator.
std::string base64(const std::vector<unsigned char>& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), int(bytes.size()));
    out.resize(size_t(n));
    return out;
}

// EVP_DecodeBlock counts padding as data, so one byte is taken off for each "=": 40 characters
// ending in "==" decode to 30 bytes, of which 28 are real.
std::optional<std::vector<unsigned char>> unbase64(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> out(text.size() / 4 * 3);
    const int n =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (n < 0) return std::nullopt;
    size_t size = size_t(n);
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) --size;  // padding decodes as zeros
    out.resize(size);
    return out;
}

}  // namespace

bool isSealedSecret(std::string_view text) {
    // substr stops at the end of a shorter text, which then simply compares unequal.
    return text.substr(0, kPrefix.size()) == kPrefix;
}

std::optional<std::string> sealSecret(std::string_view plain, std::string* error) {
    Key key{};
    if (!loadKey(key, error)) return std::nullopt;
    // GCM keeps the length, so a secret of 5 bytes takes 12 + 5 + 16 = 33.
    std::vector<unsigned char> out(kNonceSize + plain.size() + kTagSize);
    unsigned char* nonce = out.data();
    unsigned char* body = nonce + kNonceSize;
    Cipher c(EVP_CIPHER_CTX_new());
    int len = 0, tail = 0;
    // A fresh random nonce each time: GCM must not use one twice under the same key. The tag
    // exists only after the final step, hence the order.
    const bool ok =
        c && RAND_bytes(nonce, int(kNonceSize)) == 1 &&
        EVP_EncryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
        EVP_EncryptUpdate(c.get(), body, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                          int(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(c.get(), body + len, &tail) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_GET_TAG, int(kTagSize), body + plain.size()) == 1;
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok) {
        fail(error, "口令无法加密");
        return std::nullopt;
    }
    return std::string(kPrefix) + base64(out);
}

std::optional<std::string> openSecret(std::string_view sealed, std::string* error) {
    if (!isSealedSecret(sealed)) {
        fail(error, "不是加密保存的口令");
        return std::nullopt;
    }
    const auto bytes = unbase64(sealed.substr(kPrefix.size()));
    // At least 28 bytes, or the subtraction for `size` below would wrap around; exactly 28 is an
    // empty secret.
    if (!bytes || bytes->size() < kNonceSize + kTagSize) {
        fail(error, "加密口令已损坏");
        return std::nullopt;
    }
    Key key{};
    if (!loadKey(key, error)) return std::nullopt;
    const unsigned char* nonce = bytes->data();
    const unsigned char* body = nonce + kNonceSize;
    const size_t size = bytes->size() - kNonceSize - kTagSize;
    std::string plain(size, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    Cipher c(EVP_CIPHER_CTX_new());
    int len = 0, tail = 0;
    // The update step already writes clear text, but only the final step compares the tag, which
    // must be set before it.
    const bool ok = c && EVP_DecryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
                    EVP_DecryptUpdate(c.get(), out, &len, body, int(size)) == 1 &&
                    EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_TAG, int(kTagSize),
                                        const_cast<unsigned char*>(body + size)) == 1 &&
                    EVP_DecryptFinal_ex(c.get(), out + len, &tail) == 1;
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok) {
        // Holds text whose tag did not match, so it is wiped and not returned.
        OPENSSL_cleanse(plain.data(), plain.size());
        fail(error, "加密口令无法解开（已被改动或密钥不符）");
        return std::nullopt;
    }
    return plain;
}

}  // namespace vt
