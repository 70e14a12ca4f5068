/*
 * Reads and writes the JSON used on the host link. Lettore walks a byte view with one cursor, m_i,
 * and each helper moves it past what it consumed. valore looks at the first non-blank byte and
 * hands off to oggetto, array, stringa or numero; the container readers call valore again for
 * their members, carrying a depth count. Writing goes the other way: Scrivi turns a Variant into
 * bytes and sends each text through ScriviTestoJson, after MascheraSegreti when masking is asked
 * for. NodoJson::valore turns a parsed tree into a program value, and LeggiJson and ScriviJson are
 * the entry points.
 */
#include "suite/host/JsonHost.h"

#include "suite/values/Errore.h"

#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Nesting deeper than this is refused rather than followed down the stack.
constexpr int kProfonditaMassima = 64;

// A recursive-descent parser over a borrowed view, so the bytes must outlive it. One Lettore reads
// one document, since m_i is never reset.
class Lettore {
public:
    explicit Lettore(QByteArrayView t) : m_t(t) {}

    // The whole input must be one value with only blanks after it, so "1 2", "{}x" and an empty
    // input all give nothing.
    std::optional<NodoJson> documento() {
        auto v = valore(0);
        spazi();
        if (!v || m_i != m_t.size()) {
            return std::nullopt;
        }
        return v;
    }

private:
    QByteArrayView m_t;
    qsizetype m_i = 0;

    // Only the four JSON blanks count; any other byte, such as a vertical tab, ends the run and
    // then fails as a value.
    void spazi() {
        while (m_i < m_t.size() &&
               (m_t[m_i] == ' ' || m_t[m_i] == '\t' || m_t[m_i] == '\n' || m_t[m_i] == '\r')) {
            ++m_i;
        }
    }

    // Consumes p only on an exact prefix match. Callers reach it only after checking that m_i is
    // inside the view, so the slice never starts past the end.
    bool parola(QByteArrayView p) {
        if (m_t.sliced(m_i).startsWith(p)) {
            m_i += p.size();
            return true;
        }
        return false;
    }

    // Depth is the number of enclosing containers: the top value is at 0 and each array or object
    // adds one for its members. A value under more than 64 containers therefore fails the whole
    // read. Anything that is not a string, container or literal falls through to numero, which
    // also rejects stray bytes.
    std::optional<NodoJson> valore(int profondita) {
        if (profondita > kProfonditaMassima) {
            return std::nullopt;
        }
        spazi();
        if (m_i >= m_t.size()) {
            return std::nullopt;
        }
        NodoJson n;
        const char c = m_t[m_i];
        if (c == '{') {
            return oggetto(profondita);
        }
        if (c == '[') {
            return array(profondita);
        }
        if (c == '"') {
            auto s = stringa();
            if (!s) {
                return std::nullopt;
            }
            n.tipo = NodoJson::Tipo::Testo;
            n.testo = std::move(*s);
            return n;
        }
        if (parola("true") || parola("false")) {
            n.tipo = NodoJson::Tipo::Flag;
            n.flag = m_t[m_i - 2] == 'u';  // "true" ends in "ue", "false" in "se"
            return n;
        }
        // n is still default-built here, so null comes back as Tipo::Nullo.
        if (parola("null")) {
            return n;
        }
        return numero();
    }

    // Members are kept in the order written, and a repeated name is stored twice; campo later
    // returns the first one.
    std::optional<NodoJson> oggetto(int profondita) {
        NodoJson n;
        n.tipo = NodoJson::Tipo::Oggetto;
        // Skips the '{' that valore has already seen.
        ++m_i;
        spazi();
        if (m_i < m_t.size() && m_t[m_i] == '}') {
            ++m_i;
            return n;
        }
        while (true) {
            spazi();
            // Every member must start with a quoted name, which also rejects a trailing comma such
            // as {"a":1,}.
            if (m_i >= m_t.size() || m_t[m_i] != '"') {
                return std::nullopt;
            }
            auto nome = stringa();
            spazi();
            if (!nome || m_i >= m_t.size() || m_t[m_i] != ':') {
                return std::nullopt;
            }
            ++m_i;
            auto v = valore(profondita + 1);
            if (!v) {
                return std::nullopt;
            }
            n.campi.emplace_back(std::move(*nome), std::move(*v));
            spazi();
            if (m_i < m_t.size() && m_t[m_i] == ',') {
                ++m_i;
                continue;
            }
            if (m_i < m_t.size() && m_t[m_i] == '}') {
                ++m_i;
                return n;
            }
            // Anything other than ',' or '}' after a member, including the end of input, fails the
            // object.
            return std::nullopt;
        }
    }

    // Same shape as oggetto but without names. A trailing comma, as in [1,], fails because valore
    // then meets ']'.
    std::optional<NodoJson> array(int profondita) {
        NodoJson n;
        n.tipo = NodoJson::Tipo::Array;
        ++m_i;
        spazi();
        if (m_i < m_t.size() && m_t[m_i] == ']') {
            ++m_i;
            return n;
        }
        while (true) {
            auto v = valore(profondita + 1);
            if (!v) {
                return std::nullopt;
            }
            n.elementi.push_back(std::move(*v));
            spazi();
            if (m_i < m_t.size() && m_t[m_i] == ',') {
                ++m_i;
                continue;
            }
            if (m_i < m_t.size() && m_t[m_i] == ']') {
                ++m_i;
                return n;
            }
            return std::nullopt;
        }
    }

    // Reads exactly four hex digits in either case, and from_chars must consume all four. A
    // non-hex byte among them, or fewer than four bytes left, fails the string.
    std::optional<char32_t> cifreHex() {
        if (m_i + 4 > m_t.size()) {
            return std::nullopt;
        }
        unsigned v = 0;
        const auto* inizio = m_t.data() + m_i;
        const auto [fine, ec] = std::from_chars(inizio, inizio + 4, v, 16);
        if (ec != std::errc() || fine != inizio + 4) {
            return std::nullopt;
        }
        m_i += 4;
        return static_cast<char32_t>(v);
    }

    // Collects UTF-8 bytes and converts them once, at the closing quote. Raw bytes are copied as
    // they are, so multi-byte characters pass through. An unescaped byte below 0x20, an unknown
    // escape or a missing closing quote gives nothing.
    std::optional<QString> stringa() {
        ++m_i;  // the opening quote
        QByteArray utf8;
        while (m_i < m_t.size()) {
            const char c = m_t[m_i++];
            if (c == '"') {
                return QString::fromUtf8(utf8);
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                return std::nullopt;
            }
            if (c != '\\') {
                utf8 += c;
                continue;
            }
            if (m_i >= m_t.size()) {
                return std::nullopt;
            }
            switch (m_t[m_i++]) {
                case '"':
                    utf8 += '"';
                    break;
                case '\\':
                    utf8 += '\\';
                    break;
                case '/':
                    utf8 += '/';
                    break;
                case 'b':
                    utf8 += '\b';
                    break;
                case 'f':
                    utf8 += '\f';
                    break;
                case 'n':
                    utf8 += '\n';
                    break;
                case 'r':
                    utf8 += '\r';
                    break;
                case 't':
                    utf8 += '\t';
                    break;
                case 'u': {
                    auto cp = cifreHex();
                    if (!cp) {
                        return std::nullopt;
                    }
                    if (*cp >= 0xD800 && *cp < 0xDC00 && m_t.sliced(m_i).startsWith("\\u")) {
                        m_i += 2;
                        const auto basso = cifreHex();
                        if (!basso) {
                            return std::nullopt;
                        }
                        if (*basso >= 0xDC00 && *basso < 0xE000) {
                            cp = 0x10000 + ((*cp - 0xD800) << 10) + (*basso - 0xDC00);
                        } else {
                            utf8 += QString(QChar::ReplacementCharacter).toUtf8();
                            cp = *basso;
                        }
                    }
                    if (*cp >= 0xD800 && *cp < 0xE000) {
                        cp = QChar::ReplacementCharacter;
                    }
                    utf8 += QString::fromUcs4(&*cp, 1).toUtf8();
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // Checks the JSON number grammar by hand before converting: an optional '-', at least one
    // digit, then an optional fraction and exponent that each need digits. "-", "1." and "1e"
    // fail, and a leading '+' is not accepted.
    std::optional<NodoJson> numero() {
        const qsizetype inizio = m_i;
        auto cifre = [&] {
            const qsizetype da = m_i;
            while (m_i < m_t.size() && m_t[m_i] >= '0' && m_t[m_i] <= '9') {
                ++m_i;
            }
            return m_i > da;
        };
        if (m_i < m_t.size() && m_t[m_i] == '-') {
            ++m_i;
        }
        if (!cifre()) {
            return std::nullopt;
        }
        // Set by a '.' or an exponent, and such a number always becomes a Doppio, so "3.0" and
        // "1e2" stay doubles.
        bool frazione = false;
        if (m_i < m_t.size() && m_t[m_i] == '.') {
            ++m_i;
            frazione = true;
            if (!cifre()) {
                return std::nullopt;
            }
        }
        if (m_i < m_t.size() && (m_t[m_i] == 'e' || m_t[m_i] == 'E')) {
            ++m_i;
            frazione = true;
            if (m_i < m_t.size() && (m_t[m_i] == '+' || m_t[m_i] == '-')) {
                ++m_i;
            }
            if (!cifre()) {
                return std::nullopt;
            }
        }
        const char* da = m_t.data() + inizio;
        const char* a = m_t.data() + m_i;
        NodoJson n;
        // A whole number too wide for 64 bits, such as 9223372036854775808, fails from_chars here
        // and is read again below as a double.
        if (!frazione) {
            qint64 v = 0;
            if (const auto [fine, ec] = std::from_chars(da, a, v); ec == std::errc() && fine == a) {
                n.tipo = NodoJson::Tipo::Intero;
                n.intero = v;
                return n;
            }
        }
        double d = 0;
        const auto [fine, ec] = std::from_chars(da, a, d);
        // A magnitude out of range, such as 1e400, is accepted rather than failing the document.
        if (fine != a || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
            return std::nullopt;
        }
        n.tipo = NodoJson::Tipo::Doppio;
        n.doppio = d;
        return n;
    }
};

// The pattern keeps the separator and the key, meaning any key that ends in pwd or password in
// either case. It replaces what follows '=' up to the next ';', so "Server=x;PWD=abc;Db=y" becomes
// "Server=x;PWD=***;Db=y". The result is then written as a JSON string.
QByteArray MascheraSegreti(const QString& testo) {
    // "PWD=...", "DbSqlPubPWD=..." or "Password=..." up to the next ";".
    static const QRegularExpression segretoRe(
        QStringLiteral(R"(((?:^|[;\s,])[^;=\s]*(?:pwd|password))\s*=[^;]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString t = testo;
    t.replace(segretoRe, QStringLiteral("\\1=***"));
    return ScriviTestoJson(t);
}

// NaN and the infinities have no JSON form, so they are written as null. The shortest round-trip
// form drops the fraction of whole values, so ".0" is added back: 3.0 gives "3" and then "3.0",
// and -2 gives "-2.0". "1e+20" already has an exponent and is left alone.
void ScriviNumero(double d, QByteArray& out) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    QByteArray n = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    if (!n.contains('.') && !n.contains('e')) {
        n += ".0";
    }
    out += n;
}

// Appends to out instead of returning, so nested arrays build into one buffer. The masking flag is
// passed down to every element.
void Scrivi(const Variant& v, bool maschera, QByteArray& out) {
    switch (v.tipo()) {
        case Variant::Tipo::Empty:
        case Variant::Tipo::Null:
            out += "null";
            break;
        case Variant::Tipo::Intero16:
        case Variant::Tipo::Intero32:
            out += QByteArray::number(v.intero());
            break;
        case Variant::Tipo::Doppio:
            ScriviNumero(v.numero(), out);
            break;
        case Variant::Tipo::Valuta:
            ScriviNumero(v.valuta().toDouble(), out);
            break;
        case Variant::Tipo::Data:
            out += ScriviTestoJson(v.data().testoIso(v.data().haOra()));
            break;
        case Variant::Tipo::Flag:
            out += v.flag() ? "true" : "false";
            break;
        case Variant::Tipo::Testo:
            out += maschera ? MascheraSegreti(v.testo()) : ScriviTestoJson(v.testo());
            break;
        case Variant::Tipo::Array: {
            out += '[';
            bool primo = true;
            for (const Variant& e : v.array()) {
                if (!primo) {
                    out += ',';
                }
                primo = false;
                Scrivi(e, maschera, out);
            }
            out += ']';
            break;
        }
    }
}

}  // namespace

// A linear search by exact, case-sensitive name, so with duplicates the first one written wins. A
// node that is not an object has no campi, so it gives null.
const NodoJson* NodoJson::campo(QStringView nome) const {
    for (const auto& [n, v] : campi) {
        if (n == nome) {
            return &v;
        }
    }
    return nullptr;
}

// Works recursively, so an object anywhere inside an array also raises; DecodificaMessaggio
// catches that error.
Variant NodoJson::valore() const {
    switch (tipo) {
        case Tipo::Nullo:
            return Variant::Null();
        case Tipo::Flag:
            return Variant(flag);
        case Tipo::Intero:
            return Variant(static_cast<long long>(intero));
        case Tipo::Doppio:
            return Variant(doppio);
        case Tipo::Testo:
            return Variant(testo);
        case Tipo::Array: {
            Variant::Array a;
            a.reserve(elementi.size());
            for (const NodoJson& e : elementi) {
                a.push_back(e.valore());
            }
            return Variant(std::move(a));
        }
        case Tipo::Oggetto:
            break;
    }
    SollevaErrore(ErrTipo, QStringLiteral("JSON"));
}

std::optional<NodoJson> LeggiJson(QByteArrayView testo) {
    return Lettore(testo).documento();
}

QByteArray ScriviJson(const Variant& valore, bool mascheraSegreti) {
    QByteArray out;
    Scrivi(valore, mascheraSegreti, out);
    return out;
}

QByteArray ScriviTestoJson(const QString& testo) {
    QByteArray out;
    out.reserve(testo.size() + 2);
    out += '"';
    for (const char c : testo.toUtf8()) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += QByteArray::number(static_cast<unsigned char>(c), 16)
                               .rightJustified(2, '0');
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}
