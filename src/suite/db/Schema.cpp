/*
 * Parses the schema text format into tables and demo rows, merges schemas from several files and
 * builds the program's built-in set once. DaTesto walks the lines: an unindented header opens a
 * table or demo block, and each indented line is added to the last block opened. Once all lines
 * are read, Verifica checks every table. Any mistake throws Errore with ErrDriver and the file and
 * line. Incorporato passes each resource file through DaTesto and merges the results with Unisci,
 * which refuses a table name that appears twice. Tabella and Colonna look names up without regard
 * to case, and TipoDao maps a column's kind to a number.
 */
#include "suite/db/Schema.h"

#include "suite/values/Errore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Never returns, so callers need no else branch after it; the message reads "origine:riga: testo",
// e.g. "vendite.tables:12: riga non riconosciuta: x".
[[noreturn]] void ErroreSchema(const QString& origine, int riga, const QString& testo) {
    throw Errore(ErrDriver, QStringLiteral("%1:%2: %3").arg(origine).arg(riga).arg(testo),
                 QStringLiteral("Schema"));
}

bool NomeValido(const QString& nome) {
    // ASCII identifier only: "Anno2" matches, "2Anno" and "Città" do not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nome).hasMatch();
}

QStringList ElencoNomi(const QString& testo) {
    QStringList nomi;
    // Empty items are kept, e.g. "A,,B" gives A, "", B; Verifica then rejects the "" because no
    // column can have that name.
    for (const QString& n : testo.split(u',')) {
        nomi << n.trimmed();
    }
    return nomi;
}

// A demo row: values split on "|", trimmed; "..." keeps blanks and "|"; NULL or nothing is
// Null (a null QString).
QStringList ValoriDemo(const QString& riga, const QString& origine, int numero) {
    QStringList valori;
    QString corrente;
    // virgolette means the scan is inside quotes right now; citato means the current value was
    // quoted, so it is neither trimmed nor turned into Null.
    bool virgolette = false, citato = false;
    const auto chiudi = [&]() {
        const QString v = citato ? corrente : corrente.trimmed();
        // Only an unquoted value becomes Null; a quoted "" stays an empty, non-null string.
        valori << ((!citato && (v.isEmpty() || v.compare(u"NULL", Qt::CaseInsensitive) == 0))
                       ? QString()
                       : v);
        corrente.clear();
        citato = false;
    };
    for (const QChar c : riga) {
        if (c == u'"') {
            // A quote may open a value only after blanks, e.g. x"y" raises this error; the same
            // check rejects a second quoted part after a closed one.
            if (!virgolette && !corrente.trimmed().isEmpty()) {
                ErroreSchema(origine, numero, QStringLiteral("virgolette in mezzo a un valore"));
            }
            if (!virgolette) {
                // Drops the blanks that came before the opening quote.
                corrente.clear();
            }
            virgolette = !virgolette;
            citato = true;
        } else if (c == u'|' && !virgolette) {
            chiudi();
        } else if (!citato || virgolette) {
            corrente += c;
        } else if (!c.isSpace()) {
            ErroreSchema(origine, numero, QStringLiteral("testo dopo le virgolette"));
        }
    }
    if (virgolette) {
        ErroreSchema(origine, numero, QStringLiteral("virgolette non chiuse"));
    }
    // A row always gives one value more than its unquoted "|" count, e.g. "1 | | x" gives "1",
    // Null, "x".
    chiudi();
    return valori;
}

bool LeggiTipo(const QString& testo, ColonnaTabella& c) {
    static const QRegularExpression re(
        QStringLiteral(R"(^(integer|amount|double|text|date|timestamp|flag)(?:\((\d+)\))?$)"));
    // Matching happens after trimming and lowercasing, so "Text(10)" is accepted; the regex also
    // allows a length on other kinds, which is refused just below.
    const auto m = re.match(testo.trimmed().toLower());
    if (!m.hasMatch()) {
        return false;
    }
    const QString tipo = m.captured(1);
    const bool conLunghezza = !m.captured(2).isEmpty();
    if (conLunghezza && tipo != u"text") {
        return false;
    }
    if (tipo == u"integer") {
        c.tipo = TipoCampo::Intero;
    } else if (tipo == u"amount") {
        c.tipo = TipoCampo::Importo;
    } else if (tipo == u"double") {
        c.tipo = TipoCampo::Doppio;
    } else if (tipo == u"text") {
        c.tipo = TipoCampo::Testo;
        c.lunghezza = conLunghezza ? m.captured(2).toInt() : 0;
        // Rejects text(0); a length too large for int makes toInt return 0 and is rejected here
        // too.
        if (conLunghezza && c.lunghezza <= 0) {
            return false;
        }
    } else if (tipo == u"date") {
        c.tipo = TipoCampo::Data;
    } else if (tipo == u"timestamp") {
        c.tipo = TipoCampo::DataOra;
    } else {
        // Only flag is left among the kinds the regex allows.
        c.tipo = TipoCampo::Flag;
    }
    return true;
}

void Verifica(const TabellaSchema& t) {
    // Names match without regard to case, so key and index lines may differ in case from the
    // columns.
    const auto haColonna = [&t](const QString& nome) {
        for (const ColonnaTabella& c : t.colonne) {
            if (c.nome.compare(nome, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        return false;
    };
    if (t.colonne.empty()) {
        throw Errore(ErrDriver,
                     QStringLiteral("%1: la tabella %2 non ha colonne").arg(t.origine, t.nome),
                     QStringLiteral("Schema"));
    }
    // Checked only after the whole file is read, so a primary key or index line may come before
    // its columns.
    QStringList tutte = t.chiave;
    for (const IndiceSchema& i : t.indici) {
        tutte << i.colonne;
    }
    for (const QString& n : tutte) {
        if (!haColonna(n)) {
            throw Errore(
                ErrDriver,
                QStringLiteral("%1: la tabella %2 non ha la colonna %3").arg(t.origine, t.nome, n),
                QStringLiteral("Schema"));
        }
    }
}

}  // namespace

Schema Schema::DaTesto(const QString& testo, const QString& origine) {
    Schema s;
    // The kind of the last header decides where an indented line goes: the last element of
    // m_tabelle or of m_demo.
    enum class Blocco { Nessuno, Tabella, Demo } blocco = Blocco::Nessuno;
    const QStringList righe = testo.split(u'\n');
    for (int n = 0; n < righe.size(); ++n) {
        const int numero = n + 1;
        QString riga = righe[n];
        // Accepts CRLF line endings.
        if (riga.endsWith(u'\r')) {
            riga.chop(1);
        }
        const QString pulita = riga.trimmed();
        // Blank and "#" lines are skipped anywhere, even inside a block, and do not end it; a "#"
        // later in a line is not a comment.
        if (pulita.isEmpty() || pulita.startsWith(u'#')) {
            continue;
        }
        // pulita is not empty, so riga has a first character; indenting with any whitespace makes
        // the line part of the open block.
        const bool rientrata = riga.front().isSpace();
        if (!rientrata) {
            const QStringList p = pulita.split(QRegularExpression(QStringLiteral("\\s+")));
            // A header must be exactly two words, e.g. "table  LockGest" is accepted but "table
            // LockGest x" raises.
            if (p.size() == 2 && (p[0] == u"table" || p[0] == u"demo") && NomeValido(p[1])) {
                const QString sede = QStringLiteral("%1:%2").arg(origine).arg(numero);
                if (p[0] == u"table") {
                    // Catches the same table defined twice in one file, without regard to case;
                    // demo blocks are not checked against tables or against each other.
                    if (s.Tabella(p[1])) {
                        ErroreSchema(origine, numero,
                                     QStringLiteral("tabella %1 già definita").arg(p[1]));
                    }
                    TabellaSchema t;
                    t.nome = p[1];
                    t.origine = sede;
                    s.m_tabelle.push_back(std::move(t));
                    blocco = Blocco::Tabella;
                } else {
                    RigheDemo d;
                    d.tabella = p[1];
                    d.origine = sede;
                    s.m_demo.push_back(std::move(d));
                    blocco = Blocco::Demo;
                }
                continue;
            }
            ErroreSchema(origine, numero,
                         QStringLiteral("atteso \"table Nome\" o \"demo Nome\": %1").arg(pulita));
        }
        if (blocco == Blocco::Nessuno) {
            ErroreSchema(origine, numero, QStringLiteral("riga rientrata fuori da un blocco"));
        }
        if (blocco == Blocco::Demo) {
            RigheDemo& d = s.m_demo.back();
            // The first indented line of a demo block is its column header; every later line is a
            // row.
            if (d.colonne.isEmpty()) {
                d.colonne = ValoriDemo(pulita, origine, numero);
                for (const QString& c : d.colonne) {
                    if (!NomeValido(c)) {
                        ErroreSchema(origine, numero,
                                     QStringLiteral("nome di colonna non valido: %1").arg(c));
                    }
                }
            } else {
                QStringList valori = ValoriDemo(pulita, origine, numero);
                // Each row needs exactly as many values as the header has columns.
                if (valori.size() != d.colonne.size()) {
                    ErroreSchema(origine, numero,
                                 QStringLiteral("%1 valori per %2 colonne")
                                     .arg(valori.size())
                                     .arg(d.colonne.size()));
                }
                d.righe.push_back(std::move(valori));
            }
            continue;
        }
        // A table header set blocco to Tabella, so m_tabelle is not empty here.
        TabellaSchema& t = s.m_tabelle.back();
        static const QRegularExpression chiaveRe(QStringLiteral(R"(^primary\s+key\s+(.+)$)"));
        static const QRegularExpression indiceRe(
            QStringLiteral(R"(^(unique\s+)?index\s+([A-Za-z_][A-Za-z0-9_]*)\s+(.+)$)"));
        static const QRegularExpression colonnaRe(
            QStringLiteral(R"(^([A-Za-z_][A-Za-z0-9_]*)\s+(\S+)$)"));
        if (const auto m = chiaveRe.match(pulita); m.hasMatch()) {
            // Only one primary key line is allowed per table.
            if (!t.chiave.isEmpty()) {
                ErroreSchema(origine, numero, QStringLiteral("chiave primaria già definita"));
            }
            t.chiave = ElencoNomi(m.captured(1));
        } else if (const auto mi = indiceRe.match(pulita); mi.hasMatch()) {
            IndiceSchema i;
            i.unico = !mi.captured(1).isEmpty();
            i.nome = mi.captured(2);
            i.colonne = ElencoNomi(mi.captured(3));
            t.indici.push_back(std::move(i));
        } else if (const auto mc = colonnaRe.match(pulita); mc.hasMatch()) {
            ColonnaTabella c;
            c.nome = mc.captured(1);
            // A column line is exactly two words, a name and a kind; a kind LeggiTipo does not
            // know raises.
            if (!LeggiTipo(mc.captured(2), c)) {
                ErroreSchema(origine, numero,
                             QStringLiteral("tipo sconosciuto: %1").arg(mc.captured(2)));
            }
            // Column names must be unique within a table without regard to case.
            for (const ColonnaTabella& altra : t.colonne) {
                if (altra.nome.compare(c.nome, Qt::CaseInsensitive) == 0) {
                    ErroreSchema(origine, numero,
                                 QStringLiteral("colonna %1 già definita").arg(c.nome));
                }
            }
            t.colonne.push_back(std::move(c));
        } else {
            ErroreSchema(origine, numero, QStringLiteral("riga non riconosciuta: %1").arg(pulita));
        }
    }
    for (const TabellaSchema& t : s.m_tabelle) {
        Verifica(t);
    }
    return s;
}

// Each incoming table is checked against the tables already held, so the message names both
// definitions' origins; demo rows are appended unchecked.
void Schema::Unisci(const Schema& altro) {
    for (const TabellaSchema& t : altro.m_tabelle) {
        if (const TabellaSchema* gia = Tabella(t.nome)) {
            throw Errore(ErrDriver,
                         QStringLiteral("%1: tabella %2 già definita in %3")
                             .arg(t.origine, t.nome, gia->origine),
                         QStringLiteral("Schema"));
        }
        m_tabelle.push_back(t);
    }
    m_demo.insert(m_demo.end(), altro.m_demo.begin(), altro.m_demo.end());
}

// Q_INIT_RESOURCE cannot be used inside a namespace, so registration sits in this global-scope
// function.
static void CaricaRisorseSchema() {
    // The schema files live in a resource of the static library: it must be registered.
    Q_INIT_RESOURCE(schema);
}

const Schema& Schema::Incorporato() {
    // A function-local static, built on the first call; if building throws, the next call tries
    // again.
    static const Schema schema = [] {
        CaricaRisorseSchema();
        Schema s;
        QDir cartella(QStringLiteral(":/schema"));
        const QStringList file =
            cartella.entryList({QStringLiteral("*.tables")}, QDir::Files, QDir::Name);
        for (const QString& nome : file) {
            QFile f(cartella.filePath(nome));
            if (!f.open(QIODevice::ReadOnly)) {
                throw Errore(ErrDriver,
                             QStringLiteral("Impossibile leggere lo schema %1").arg(nome),
                             QStringLiteral("Schema"));
            }
            s.Unisci(DaTesto(QString::fromUtf8(f.readAll()), nome));
        }
        return s;
    }();
    return schema;
}

// Linear search; the pointer returned points into m_tabelle and stops being valid if Unisci later
// grows the vector.
const TabellaSchema* Schema::Tabella(QStringView nome) const {
    for (const TabellaSchema& t : m_tabelle) {
        if (QStringView(t.nome).compare(nome, Qt::CaseInsensitive) == 0) {
            return &t;
        }
    }
    return nullptr;
}

const ColonnaTabella* Schema::Colonna(QStringView tabella, QStringView campo) const {
    const TabellaSchema* t = Tabella(tabella);
    if (!t) {
        return nullptr;
    }
    for (const ColonnaTabella& c : t->colonne) {
        if (QStringView(c.nome).compare(campo, Qt::CaseInsensitive) == 0) {
            return &c;
        }
    }
    return nullptr;
}

int TipoDao(const ColonnaTabella& colonna) {
    switch (colonna.tipo) {
        case TipoCampo::Intero:
            return 4;
        case TipoCampo::Importo:
            return 5;
        case TipoCampo::Doppio:
            return 7;
        case TipoCampo::Testo:
            return colonna.lunghezza > 0 ? 10 : 12;
        case TipoCampo::Data:
        case TipoCampo::DataOra:
            return 8;
        case TipoCampo::Flag:
            return 1;
        case TipoCampo::Sconosciuto:
            break;
    }
    // Reached for Sconosciuto and for any value the switch does not list.
    return -1;
}
