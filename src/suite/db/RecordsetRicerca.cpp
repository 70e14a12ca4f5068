// CercaPrimo: the criteria as the suite writes them, evaluated on the rows held. Only
// conjunctions of "column op literal" are understood; anything else is a clear error.
#include "suite/db/Recordset.h"
#include "suite/values/Errore.h"
#include "suite/values/Numeri.h"

#include <cmath>
#include <optional>

namespace {

// Kinds of comparison; Operatore reads both "<>" and "!=" as Diverso.
enum class Op { Uguale, Diverso, Minore, MinoreUguale, Maggiore, MaggioreUguale };

// A parsed literal; tipo starts as Nullo, so a literal read as NULL keeps the default and needs no
// other field.
struct Letterale {
    enum class Tipo { Numero, Testo, Nullo, Flag, Data } tipo = Tipo::Nullo;
    QString testo;  // the text as written (numbers too)
    // Set only for Numero; the other kinds leave it at 0.
    double numero = 0;
    bool flag = false;
};

// One "column op literal" term; colonna is the recordset's column number from TrovaColonna, so a
// parse belongs to the recordset it was read against.
struct Condizione {
    int colonna;
    Op op;
    Letterale valore;
};

// Raises ErrDriver carrying the reason and the whole criteria text; being noreturn, it lets
// readers such as Operatore and Stringa end without a return.
[[noreturn]] void CriterioNonValido(QStringView criteri, const QString& motivo) {
    throw Errore(
        ErrDriver, DescrizioneErrore(ErrDriver),
        QStringLiteral("CercaPrimo: criterio non valido (%1): %2").arg(motivo, criteri.toString()));
}

// Recursive-descent reader over the criteria text: m_i is the one cursor, and each reader skips
// leading spaces and moves it past what it consumed.
class Lettore {
public:
    Lettore(QStringView testo, const Recordset& rs) : m_t(testo), m_rs(rs) {}

    // The whole text must be consumed: "A = 1 OR B = 2" reads A = 1, stops at OR and raises "testo
    // inatteso".
    std::vector<Condizione> Leggi() {
        std::vector<Condizione> c;
        Congiunzione(c);
        Spazi();
        if (m_i < m_t.size()) {
            CriterioNonValido(m_t,
                              QStringLiteral("testo inatteso \"%1\"").arg(m_t.mid(m_i).toString()));
        }
        return c;
    }

private:
    void Spazi() {
        while (m_i < m_t.size() && m_t[m_i].isSpace()) {
            ++m_i;
        }
    }

    // Case-insensitive keyword match that must end at the text's end or at a non-word character,
    // so "ANDATA" is not read as AND; the cursor moves only on a match, though leading spaces are
    // skipped either way.
    bool Parola(const char* parola) {
        Spazi();
        const QLatin1String p(parola);
        if (m_t.mid(m_i).startsWith(p, Qt::CaseInsensitive)) {
            const qsizetype fine = m_i + p.size();
            if (fine >= m_t.size() || !(m_t[fine].isLetterOrNumber() || m_t[fine] == u'_')) {
                m_i = fine;
                return true;
            }
        }
        return false;
    }

    // Terms joined by AND; with no OR, every term of every group lands in the same flat list.
    void Congiunzione(std::vector<Condizione>& c) {
        Termine(c);
        while (Parola("AND")) {
            Termine(c);
        }
    }

    void Termine(std::vector<Condizione>& c) {
        Spazi();
        // A parenthesised group adds its conditions to the outer list; the parentheses only group
        // and change nothing in the result.
        if (m_i < m_t.size() && m_t[m_i] == u'(') {
            ++m_i;
            Congiunzione(c);
            Spazi();
            if (m_i >= m_t.size() || m_t[m_i] != u')') {
                CriterioNonValido(m_t, QStringLiteral("manca \")\""));
            }
            ++m_i;
            return;
        }
        Condizione cond;
        const QString nome = Nome();
        // An unknown column is refused while parsing, before any row is looked at.
        cond.colonna = m_rs.TrovaColonna(nome);
        if (cond.colonna < 0) {
            CriterioNonValido(m_t, QStringLiteral("il campo %1 non è nel recordset").arg(nome));
        }
        cond.op = Operatore();
        cond.valore = LeggiLetterale();
        c.push_back(std::move(cond));
    }

    // A name is bare word characters or a bracketed part, and dotted parts join: "T.[Data inizio]"
    // gives "T.Data inizio". Bracketed text is kept as written, spaces included.
    QString Nome() {
        Spazi();
        QString nome;
        for (;;) {
            if (m_i < m_t.size() && m_t[m_i] == u'[') {
                const qsizetype fine = m_t.indexOf(u']', m_i);
                if (fine < 0) {
                    CriterioNonValido(m_t, QStringLiteral("manca \"]\""));
                }
                nome += m_t.mid(m_i + 1, fine - m_i - 1);
                m_i = fine + 1;
            } else {
                const qsizetype inizio = m_i;
                while (m_i < m_t.size() && (m_t[m_i].isLetterOrNumber() || m_t[m_i] == u'_')) {
                    ++m_i;
                }
                if (m_i == inizio) {
                    CriterioNonValido(m_t, QStringLiteral("manca il nome del campo"));
                }
                nome += m_t.mid(inizio, m_i - inizio);
            }
            if (m_i < m_t.size() && m_t[m_i] == u'.') {
                nome += u'.';
                ++m_i;
                continue;
            }
            return nome;
        }
    }

    Op Operatore() {
        Spazi();
        const QStringView r = m_t.mid(m_i);
        // Two-character operators come first, so "<=" is not read as "<" followed by "=".
        static const std::pair<const char*, Op> operatori[] = {
            {"<>", Op::Diverso},        {"!=", Op::Diverso}, {"<=", Op::MinoreUguale},
            {">=", Op::MaggioreUguale}, {"=", Op::Uguale},   {"<", Op::Minore},
            {">", Op::Maggiore}};
        for (const auto& [testo, op] : operatori) {
            if (r.startsWith(QLatin1String(testo))) {
                m_i += static_cast<qsizetype>(qstrlen(testo));
                return op;
            }
        }
        CriterioNonValido(m_t, QStringLiteral("manca l'operatore di confronto"));
    }

    QString Stringa() {
        // After the opening quote; a doubled quote stands for one.
        QString s;
        // The cursor starts past the opening quote: 'l''uomo' yields l'uomo and leaves m_i after
        // the closing quote.
        for (++m_i; m_i < m_t.size(); ++m_i) {
            if (m_t[m_i] == u'\'') {
                if (m_i + 1 < m_t.size() && m_t[m_i + 1] == u'\'') {
                    s += u'\'';
                    ++m_i;
                    continue;
                }
                ++m_i;
                return s;
            }
            s += m_t[m_i];
        }
        // The text ended before a closing quote.
        CriterioNonValido(m_t, QStringLiteral("testo non chiuso"));
    }

    // Tried in order: quoted text, the keywords NULL, TRUE, FALSE, DATE and TIMESTAMP, then a
    // number.
    Letterale LeggiLetterale() {
        Spazi();
        Letterale l;
        if (m_i < m_t.size() && m_t[m_i] == u'\'') {
            l.tipo = Letterale::Tipo::Testo;
            l.testo = Stringa();
            return l;
        }
        // NULL keeps tipo Nullo; Soddisfa and SoddisfaCella make any comparison with it false, so
        // "X = NULL" and "X <> NULL" match no row.
        if (Parola("NULL")) {
            return l;
        }
        if (Parola("TRUE")) {
            l.tipo = Letterale::Tipo::Flag;
            l.flag = true;
            return l;
        }
        if (Parola("FALSE")) {
            l.tipo = Letterale::Tipo::Flag;
            return l;
        }
        // The date's text is kept as written; Data::daTesto reads it only when a cell is compared.
        if (Parola("DATE") || Parola("TIMESTAMP")) {
            Spazi();
            if (m_i >= m_t.size() || m_t[m_i] != u'\'') {
                CriterioNonValido(m_t, QStringLiteral("data senza testo"));
            }
            l.tipo = Letterale::Tipo::Data;
            l.testo = Stringa();
            return l;
        }
        // Scans an optional sign, then digits, dots and an exponent with its own sign: "-1.5e+3"
        // reads as -1500. "12x" stops at x with 12, and Leggi then raises on the leftover "x".
        const qsizetype inizio = m_i;
        if (m_i < m_t.size() && (m_t[m_i] == u'-' || m_t[m_i] == u'+')) {
            ++m_i;
        }
        while (m_i < m_t.size() &&
               (m_t[m_i].isDigit() || m_t[m_i] == u'.' || m_t[m_i] == u'e' || m_t[m_i] == u'E' ||
                ((m_t[m_i] == u'-' || m_t[m_i] == u'+') &&
                 (m_t[m_i - 1] == u'e' || m_t[m_i - 1] == u'E')))) {
            ++m_i;
        }
        bool ok = false;
        l.testo = m_t.mid(inizio, m_i - inizio).toString();
        l.numero = l.testo.toDouble(&ok);
        if (!ok) {
            CriterioNonValido(m_t, QStringLiteral("valore non riconosciuto"));
        }
        l.tipo = Letterale::Tipo::Numero;
        return l;
    }

    QStringView m_t;
    const Recordset& m_rs;
    qsizetype m_i = 0;
};

int ConfrontaTestoNoCase(QStringView a, QStringView b) {
    // ASCII letters without case, as the database compares ("È" and "è" stay apart).
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'A' && x <= u'Z') {
            x = static_cast<char16_t>(x + 32);
        }
        if (y >= u'A' && y <= u'Z') {
            y = static_cast<char16_t>(y + 32);
        }
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // Returns -1, 0 or 1; when one text is a prefix of the other, the shorter comes first: "ab"
    // sorts before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Three-way comparison built only on operator<, so it serves double, Currency and Data alike.
template <typename T>
int Confronta(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Turns a three-way result into the truth of the operator.
bool Applica(Op op, int c) {
    switch (op) {
        case Op::Uguale:
            return c == 0;
        case Op::Diverso:
            return c != 0;
        case Op::Minore:
            return c < 0;
        case Op::MinoreUguale:
            return c <= 0;
        case Op::Maggiore:
            return c > 0;
        case Op::MaggioreUguale:
            return c >= 0;
    }
    return false;
}

[[noreturn]] void TipoNonAdatto(const QString& campo, const Letterale& l) {
    throw Errore(ErrTipo, DescrizioneErrore(ErrTipo),
                 QStringLiteral("CercaPrimo: il valore %1 non si confronta con il campo %2")
                     .arg(l.testo, campo));
}

// The literal as a number: TRUE is -1 and FALSE 0, quoted text is what LeggiNumero reads after
// trimming spaces; NULL and DATE literals give none, which makes comparing them with a numeric
// cell raise ErrTipo.
std::optional<double> NumeroDi(const Letterale& l) {
    switch (l.tipo) {
        case Letterale::Tipo::Numero:
            return l.numero;
        case Letterale::Tipo::Flag:
            return l.flag ? -1.0 : 0.0;
        case Letterale::Tipo::Testo:
            return LeggiNumero(l.testo.trimmed());
        default:
            return std::nullopt;
    }
}

// The general comparison on a Variant; SoddisfaCella falls back to it.
bool Soddisfa(const Variant& v, const Condizione& c, const QString& campo) {
    if (v.isVuotoONull() || c.valore.tipo == Letterale::Tipo::Nullo) {
        return false;  // a comparison with Null never holds
    }
    switch (v.tipo()) {
        // A text cell compares as text even against a number literal: "10" against 9 compares "10"
        // with "9" character by character, so "10" < 9 holds.
        case Variant::Tipo::Testo: {
            const QString l = c.valore.tipo == Letterale::Tipo::Flag
                                  ? (c.valore.flag ? QStringLiteral("-1") : QStringLiteral("0"))
                                  : c.valore.testo;
            return Applica(c.op, ConfrontaTestoNoCase(v.testo(), l));
        }
        // A date cell needs a literal Data::daTesto can read, or ErrTipo is raised.
        case Variant::Tipo::Data: {
            const auto d = Data::daTesto(c.valore.testo);
            if (!d) {
                TipoNonAdatto(campo, c.valore);
            }
            return Applica(c.op, Confronta(v.data(), *d));
        }
        // Currency cells compare with the literal turned into Currency from its double.
        case Variant::Tipo::Valuta: {
            const auto n = NumeroDi(c.valore);
            if (!n) {
                TipoNonAdatto(campo, c.valore);
            }
            return Applica(c.op, Confronta(v.valuta(), Currency::daDouble(*n)));
        }
        // Every other kind compares as a double.
        default: {
            const auto n = NumeroDi(c.valore);
            if (!n) {
                TipoNonAdatto(campo, c.valore);
            }
            return Applica(c.op, Confronta(v.numero(), *n));
        }
    }
}

// A condition with its literal read once in every form a cell may ask for: the rows of a
// run's list of documents are searched once a quote, and grow with the run.
struct CondizionePronta {
    // Points into the condizioni vector of CercaPrimo, which outlives every CondizionePronta built
    // from it.
    const Condizione* c;
    QByteArray utf8;  // the text compared with a text cell
    std::optional<double> numero;
    std::optional<Currency> valuta;
    std::optional<Data> data;
};

// Computes each form once per search, not once per row: the literal 5 gives numero 5, valuta 5 and
// utf8 "5"; data is set only when Data::daTesto reads the literal's text.
CondizionePronta Prepara(const Condizione& c) {
    CondizionePronta p{&c, {}, NumeroDi(c.valore), std::nullopt, Data::daTesto(c.valore.testo)};
    p.utf8 = (c.valore.tipo == Letterale::Tipo::Flag
                  ? (c.valore.flag ? QStringLiteral("-1") : QStringLiteral("0"))
                  : c.valore.testo)
                 .toUtf8();
    if (p.numero) {
        p.valuta = Currency::daDouble(*p.numero);
    }
    return p;
}

// Equal without regard to the case of ASCII letters, on UTF-8 bytes: what ConfrontaTestoNoCase
// says of the same texts (no byte of a multi-byte character is an ASCII letter).
bool UgualiNoCaseUtf8(const char* a, size_t n, const QByteArray& b) {
    // Lengths are bytes, so texts of different byte length are unequal at once.
    if (n != static_cast<size_t>(b.size())) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[static_cast<qsizetype>(i)];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x + 32);
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y + 32);
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

// Soddisfa on a cell, without making a Variant of it where the kind of cell allows.
bool SoddisfaCella(const Cella& x, const CondizionePronta& p, const QString& campo) {
    // A Null cell, or a NULL literal, satisfies no operator, as in Soddisfa.
    const Condizione& c = *p.c;
    if (x.nulla() || c.valore.tipo == Letterale::Tipo::Nullo) {
        return false;
    }
    switch (x.tipo) {
        case Cella::Testo:
            // Only = and <> on text use the byte comparison; ordering operators break out to
            // Soddisfa on a Variant.
            if (c.op == Op::Uguale || c.op == Op::Diverso) {
                return UgualiNoCaseUtf8(x.testo, x.lunghezza, p.utf8) == (c.op == Op::Uguale);
            }
            break;
        case Cella::Intero:
        case Cella::Doppio:
            if (!p.numero) {
                TipoNonAdatto(campo, c.valore);
            }
            // Integer cells are widened to double before comparing.
            return Applica(
                c.op, Confronta(x.tipo == Cella::Intero ? static_cast<double>(x.intero) : x.doppio,
                                *p.numero));
        case Cella::Valuta:
            if (!p.valuta) {
                TipoNonAdatto(campo, c.valore);
            }
            return Applica(c.op, Confronta(Currency::daDecimillesimi(x.decimillesimi), *p.valuta));
        case Cella::Data:
            if (!p.data) {
                TipoNonAdatto(campo, c.valore);
            }
            return Applica(c.op, Confronta(Data(x.data.giorno, x.data.secondi), *p.data));
        default:
            break;
    }
    // Text under an ordering operator, and cell kinds not listed, go through a Variant.
    return Soddisfa(VariantDa(x), c, campo);
}

}  // namespace

bool Recordset::CercaPrimo(QStringView criteri) {
    // Any pending Aggiungi or Modifica is dropped first, so an unsaved added row is gone before
    // the scan.
    CancellaModifica();
    // Parsing comes before the scan, so a bad criterion raises before m_pos or m_nonTrovato
    // change.
    const std::vector<Condizione> condizioni = Lettore(criteri, *this).Leggi();
    std::vector<CondizionePronta> pronte;
    pronte.reserve(condizioni.size());
    for (const Condizione& c : condizioni) {
        pronte.push_back(Prepara(c));
    }
    // Always scans from the first row, whatever the current position, and returns the first match.
    for (int r = 0; r < NumRecord(); ++r) {
        const Cella* riga = m_righe[static_cast<size_t>(r)].celle;
        bool ok = true;
        // Conditions are all ANDed: the first that fails rejects the row.
        for (const CondizionePronta& p : pronte) {
            if (!SoddisfaCella(riga[p.c->colonna], p, NomeColonna(p.c->colonna))) {
                ok = false;
                break;
            }
        }
        if (ok) {
            // A match becomes current even right after Elimina left no current row.
            m_pos = r;
            m_senzaCorrente = false;
            m_nonTrovato = false;
            return true;
        }
    }
    // Not found: the current row stays where it was.
    m_nonTrovato = true;
    return false;
}
