/*
 * Keeps an SQLite database file open through the C API and turns SQLite's result codes into the
 * program's error numbers. IstruzioneSqlite wraps one prepared statement: it binds Variant or
 * Cella values, converting them by the field's TipoCampo, and reads columns back by the stored
 * storage class and the requested type. BackendSqlite checks the file's header before writing
 * anything, switches it to WAL and prepares text that holds a single statement only. Transactions
 * begin IMMEDIATE, and table descriptions are cached for as long as the schema version stays the
 * same.
 */
#include "suite/db/BackendSqlite.h"
#include "suite/values/Numeri.h"

#include "suite/db/Dialetto.h"
#include "suite/values/Errore.h"

#include <sqlite3.h>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// The low byte of an extended code is its primary code, which picks the case; the full code then
// tells the kinds apart. For example, SQLITE_CONSTRAINT_UNIQUE (2067) masks to 19,
// SQLITE_CONSTRAINT, and becomes ErrChiaveDuplicata, while a NOT NULL violation stays ErrDriver.
void SollevaErroreSqlite(int codice, const QString& messaggio) {
    int numero = ErrDriver;
    switch (codice & 0xff) {
        case SQLITE_CONSTRAINT:
            if (codice == SQLITE_CONSTRAINT_PRIMARYKEY || codice == SQLITE_CONSTRAINT_UNIQUE) {
                numero = ErrChiaveDuplicata;
            }
            break;
        case SQLITE_BUSY:
            // A snapshot that another connection overtook is a serialization failure.
            numero = codice == SQLITE_BUSY_SNAPSHOT ? ErrDatiCambiati : ErrDatiBloccati;
            break;
        case SQLITE_LOCKED:
            numero = ErrDatiBloccati;
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            numero = ErrDbDanneggiato;
            break;
        case SQLITE_NOMEM:
            numero = ErrMemoria;
            break;
        default:
            break;
    }
    throw Errore(numero, DescrizioneErrore(numero) + QStringLiteral(" (") + messaggio + u')',
                 QStringLiteral("SQLite %1").arg(codice));
}

namespace {

// Reads both the extended code and the message from the connection's last failure.
[[noreturn]] void SollevaDaDb(sqlite3* db) {
    SollevaErroreSqlite(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

// The fast road from a stored REAL to an amount: when the value is not near a tie between
// two ten-thousandths, rounding it directly gives what rounding it to 15 significant digits
// first would give; otherwise the exact rule decides.
Currency ImportoDaReale(double v) {
    // Below 1e10 the scaled value stays under 1e14, where a double still resolves fractions of a
    // ten-thousandth. A distance under 0.4 from the nearest integer means no tie is near. For
    // example, 2.5 gives r = 25000, exact, and so 25000 ten-thousandths, while 0.12345 gives r =
    // 1234.5, a tie, which goes to daDouble.
    if (std::fabs(v) < 1e10) {
        const double r = v * Currency::Scala;
        const double k = std::nearbyint(r);
        if (std::fabs(r - k) < 0.4) {
            return Currency::daDecimillesimi(static_cast<int64_t>(k));
        }
    }
    return Currency::daDouble(v);
}

// Writes "YYYY-MM-DD" (returning 10) or "YYYY-MM-DD HH:MM:SS" (returning 19), with no terminating
// NUL, so out must hold at least 19 bytes. For example, 45296 seconds gives 45296/3600 = 12,
// 45296/60 % 60 = 34 and 45296 % 60 = 56, which is 12:34:56.
int ScriviDataIso(const Data& data, bool conOra, char* out) {
    int a = 0, m = 0, g = 0;
    data.qdate().getDate(&a, &m, &g);
    const auto due = [](char* p, int v) {
        p[0] = static_cast<char>('0' + v / 10);
        p[1] = static_cast<char>('0' + v % 10);
    };
    // The year takes the four lowest digits: 2024 gives '2', '0', then "24".
    out[0] = static_cast<char>('0' + a / 1000 % 10);
    out[1] = static_cast<char>('0' + a / 100 % 10);
    due(out + 2, a % 100);
    out[4] = '-';
    due(out + 5, m);
    out[7] = '-';
    due(out + 8, g);
    if (!conOra) {
        return 10;
    }
    const int s = data.secondi();
    out[10] = ' ';
    due(out + 11, s / 3600);
    out[13] = ':';
    due(out + 14, s / 60 % 60);
    out[16] = ':';
    due(out + 17, s % 60);
    return 19;
}

class IstruzioneSqlite : public IstruzioneDb {
public:
    // One buffer per parameter, as many as the statement has, holds the bytes bound with
    // SQLITE_STATIC. SQLite reads them without copying, so each must stay unchanged until that
    // parameter is bound again.
    IstruzioneSqlite(sqlite3* db, sqlite3_stmt* st)
        : m_db(db), m_st(st), m_buffer(static_cast<size_t>(sqlite3_bind_parameter_count(st))) {}
    // The wrapper owns the prepared statement and finalizes it on destruction.
    ~IstruzioneSqlite() override { sqlite3_finalize(m_st); }

    int NumParametri() const override { return static_cast<int>(m_buffer.size()); }

    void Lega(int indice, const Variant& valore, TipoCampo tipo) override {
        // Callers count parameters from 0, SQLite counts them from 1.
        const int p = indice + 1;
        int rc = SQLITE_OK;
        switch (valore.tipo()) {
            case Variant::Tipo::Empty:
            case Variant::Tipo::Null:
                rc = sqlite3_bind_null(m_st, p);
                break;
            case Variant::Tipo::Intero16:
            case Variant::Tipo::Intero32:
                // A yes/no field is stored as -1 for true and 0 for false.
                rc = tipo == TipoCampo::Flag ? sqlite3_bind_int(m_st, p, valore.intero() ? -1 : 0)
                                             : sqlite3_bind_int(m_st, p, valore.intero());
                break;
            case Variant::Tipo::Doppio:
                rc = tipo == TipoCampo::Flag
                         ? sqlite3_bind_int(m_st, p, valore.numero() != 0 ? -1 : 0)
                         : sqlite3_bind_double(m_st, p, valore.numero());
                break;
            case Variant::Tipo::Valuta:
                rc = sqlite3_bind_double(m_st, p, valore.valuta().toDouble());
                break;
            case Variant::Tipo::Flag:
                rc = sqlite3_bind_int(m_st, p, valore.flag() ? -1 : 0);
                break;
            case Variant::Tipo::Data: {
                const Data d = valore.data();
                // A DataOra field always gets the time, a Data field never does, and any other
                // field gets it only when the value has a time part.
                const bool conOra =
                    tipo == TipoCampo::DataOra || (tipo != TipoCampo::Data && d.haOra());
                char testo[20];
                const int n = ScriviDataIso(d, conOra, testo);
                // SQLITE_TRANSIENT makes SQLite copy the text, which lives on the stack only for
                // this call.
                rc = sqlite3_bind_text(m_st, p, testo, n, SQLITE_TRANSIENT);
                break;
            }
            case Variant::Tipo::Testo:
                rc = LegaTesto(p, valore.testo());
                break;
            case Variant::Tipo::Array:
                // An array is refused with ErrTipo before any binding.
                SollevaErrore(ErrTipo, QStringLiteral("Una matrice non è un valore da salvare"));
        }
        if (rc != SQLITE_OK) {
            SollevaDaDb(m_db);
        }
    }

    bool Passo() override {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc == SQLITE_DONE) {
            return false;
        }
        // Code and message are read before the reset, so that they describe the failed step; the
        // reset leaves the statement ready to run again.
        const int codice = sqlite3_extended_errcode(m_db);
        const QString messaggio = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(m_st);
        SollevaErroreSqlite(codice, messaggio);
    }

    void Azzera() override {
        sqlite3_reset(m_st);
        // The bindings are cleared as well, so a reused statement starts with every parameter
        // NULL.
        sqlite3_clear_bindings(m_st);
    }

    int NumColonne() const override { return sqlite3_column_count(m_st); }

    InfoColonna Colonna(int indice) const override {
        InfoColonna c;
        c.nome = QString::fromUtf8(sqlite3_column_name(m_st, indice));
        c.tabella = QString::fromUtf8(sqlite3_column_table_name(m_st, indice));
        c.colonnaOrigine = QString::fromUtf8(sqlite3_column_origin_name(m_st, indice));
        // The declared type of the column decides the field type and fills its length.
        c.tipo =
            DialettoSqlite::TipoDaDichiarato(sqlite3_column_decltype(m_st, indice), &c.lunghezza);
        return c;
    }

    Variant Valore(int i, TipoCampo tipo) const override {
        // The storage class of the stored value decides the path first, and the requested type
        // decides second.
        switch (sqlite3_column_type(m_st, i)) {
            case SQLITE_NULL:
                return Variant::Null();
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(m_st, i);
                // An integer read into a text field becomes its decimal digits, so 42 gives "42".
                return tipo == TipoCampo::Testo ? Variant(QString::number(v))
                                                : VariantDa(CellaDaIntero(v, tipo));
            }
            case SQLITE_FLOAT: {
                const double v = sqlite3_column_double(m_st, i);
                switch (tipo) {
                    case TipoCampo::Flag:
                        return Variant(v != 0);
                    case TipoCampo::Importo:
                        return Variant(ImportoDaReale(v));
                    case TipoCampo::Intero:
                        // Only whole values below 9e15 become integers, a range a double holds
                        // exactly: 3.0 gives 3, while 3.5 stays a double.
                        if (v == std::trunc(v) && std::fabs(v) < 9e15) {
                            return Variant(static_cast<long long>(v));
                        }
                        return Variant(v);
                    default:
                        return Variant(v);
                }
            }
            default: {
                const char* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
                const int n = sqlite3_column_bytes(m_st, i);
                // Text becomes a date only for date fields and only when daIso accepts it;
                // anything else is returned as text. A Data field drops the time part.
                if (tipo == TipoCampo::Data || tipo == TipoCampo::DataOra) {
                    Data d;
                    if (Data::daIso(p, static_cast<size_t>(n), d)) {
                        return Variant(tipo == TipoCampo::Data ? d.soloData() : d);
                    }
                }
                return Variant(QString::fromUtf8(p, n));
            }
        }
    }

    Cella LeggiCella(int i, TipoCampo tipo, ArenaTesti& arena) const override {
        // Same rules as Valore, but column text is copied into the arena, because SQLite's pointer
        // holds only until the next step, reset or finalize.
        switch (sqlite3_column_type(m_st, i)) {
            case SQLITE_NULL:
                return Cella();
            case SQLITE_INTEGER:
                return tipo == TipoCampo::Testo
                           ? TestoColonna(i, arena)
                           : CellaDaIntero(sqlite3_column_int64(m_st, i), tipo);
            case SQLITE_FLOAT: {
                const double v = sqlite3_column_double(m_st, i);
                switch (tipo) {
                    case TipoCampo::Flag:
                        return Cella::DaFlag(v != 0);
                    case TipoCampo::Importo:
                        return Cella::DaValuta(ImportoDaReale(v));
                    case TipoCampo::Intero:
                        if (v == std::trunc(v) && std::fabs(v) < 9e15) {
                            return Cella::DaIntero(static_cast<int64_t>(v));
                        }
                        return Cella::DaDoppio(v);
                    // SQLite converts the float to text, and that text is copied.
                    case TipoCampo::Testo:
                        return TestoColonna(i, arena);
                    default:
                        return Cella::DaDoppio(v);
                }
            }
            default: {
                if (tipo == TipoCampo::Data || tipo == TipoCampo::DataOra) {
                    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
                    Data d;
                    if (Data::daIso(p, static_cast<size_t>(sqlite3_column_bytes(m_st, i)), d)) {
                        return Cella::DaData(tipo == TipoCampo::Data ? d.soloData() : d);
                    }
                }
                return TestoColonna(i, arena);
            }
        }
    }

    void LegaCella(int indice, const Cella& c, TipoCampo tipo) override {
        const int p = indice + 1;
        int rc = SQLITE_OK;
        switch (c.tipo) {
            case Cella::Nullo:
                rc = sqlite3_bind_null(m_st, p);
                break;
            case Cella::Intero:
                rc = tipo == TipoCampo::Flag ? sqlite3_bind_int(m_st, p, c.intero ? -1 : 0)
                                             : sqlite3_bind_int64(m_st, p, c.intero);
                break;
            case Cella::Doppio:
                rc = tipo == TipoCampo::Flag ? sqlite3_bind_int(m_st, p, c.doppio != 0 ? -1 : 0)
                                             : sqlite3_bind_double(m_st, p, c.doppio);
                break;
            case Cella::Valuta:
                rc = sqlite3_bind_double(m_st, p,
                                         static_cast<double>(c.decimillesimi) / Currency::Scala);
                break;
            case Cella::Data: {
                const Data d(c.data.giorno, c.data.secondi);
                const bool conOra =
                    tipo == TipoCampo::DataOra || (tipo != TipoCampo::Data && d.haOra());
                // Bound with SQLITE_STATIC from this parameter's own buffer, so no copy is made.
                QByteArray& b = m_buffer[static_cast<size_t>(indice)];
                b.resize(20);
                const int n = ScriviDataIso(d, conOra, b.data());
                rc = sqlite3_bind_text(m_st, p, b.constData(), n, SQLITE_STATIC);
                break;
            }
            case Cella::Flag:
                rc = sqlite3_bind_int(m_st, p, c.intero ? -1 : 0);
                break;
            case Cella::Testo:
                // SQLite reads the cell's text without copying, so the text the cell points at has
                // to outlive the step that uses it.
                rc = sqlite3_bind_text(m_st, p, c.testo, static_cast<int>(c.lunghezza),
                                       SQLITE_STATIC);
                break;
        }
        if (rc != SQLITE_OK) {
            SollevaDaDb(m_db);
        }
    }

    // sqlite3_changes64 counts the rows of the connection's last INSERT, UPDATE or DELETE, not of
    // this statement alone.
    int64_t RigheCambiate() const override { return sqlite3_changes64(m_db); }
    bool SolaLettura() const override { return sqlite3_stmt_readonly(m_st) != 0; }

private:
    Cella TestoColonna(int i, ArenaTesti& arena) const {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
        const int n = sqlite3_column_bytes(m_st, i);
        // Takes the length from sqlite3_column_bytes after sqlite3_column_text, so the count is in
        // UTF-8 bytes; the arena holds the copy.
        return Cella::DaTesto(arena.Copia(p, static_cast<size_t>(n)), static_cast<uint32_t>(n));
    }

    int LegaTesto(int p, const QString& testo) {
        // A text holding the NUL character is refused before anything is bound.
        if (testo.contains(QChar(0))) {
            throw Errore(ErrDriver, DescrizioneErrore(ErrDriver),
                         QStringLiteral("Un testo contiene il carattere NUL"));
        }
        // Each parameter keeps its own buffer, so a text binds without an allocation once
        // the buffer has grown to its size.
        QByteArray& b = m_buffer[static_cast<size_t>(p - 1)];
        // requiredSpace is an upper bound; the length bound is the bytes actually written, so "è"
        // takes 2.
        b.resize(m_codifica.requiredSpace(testo.size()));
        char* fine = m_codifica.appendToBuffer(b.data(), testo);
        return sqlite3_bind_text(m_st, p, b.constData(), static_cast<int>(fine - b.data()),
                                 SQLITE_STATIC);
    }

    sqlite3* m_db;
    sqlite3_stmt* m_st;
    std::vector<QByteArray> m_buffer;
    // Stateless, so each conversion starts fresh and keeps nothing from the one before.
    QStringEncoder m_codifica{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};

// True when the open file begins with SQLite's 16-byte header string. It is read through
// SQLite's own handle: opening and closing the file apart would drop every lock this process's
// connections hold on it (POSIX locks belong to the process, not to the descriptor).
bool IntestazioneSqlite(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr) {
        // When the handle gives no file, the open goes on, and the first statement reports the
        // problem.
        return true;  // SQLite tells why at the first statement
    }
    // sizeof counts the terminating NUL, so all 16 header bytes are compared. A file shorter than
    // 16 bytes gives a short-read code instead of SQLITE_OK, so an empty file fails the check.
    static constexpr char kIntestazione[] = "SQLite format 3";
    char letta[sizeof kIntestazione] = {};
    return file->pMethods->xRead(file, letta, sizeof letta, 0) == SQLITE_OK &&
           std::memcmp(letta, kIntestazione, sizeof letta) == 0;
}

}  // namespace

std::unique_ptr<BackendSqlite> BackendSqlite::Apri(const QString& percorso, bool crea,
                                                   int attesaSecondi) {
    // Without crea, a missing path is refused before SQLite could create a file there.
    if (!crea && !QFileInfo(percorso).isFile()) {
        throw Errore(
            ErrDriver,
            QStringLiteral("Impossibile aprire il database %1: il file non esiste").arg(percorso),
            QStringLiteral("SQLite"));
    }
    sqlite3* db = nullptr;
    // NOMUTEX opens the connection without its own mutex, so it must not be used by two threads at
    // once. EXRESCODE makes the open itself report extended codes.
    const int flag = SQLITE_OPEN_READWRITE | (crea ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX |
                     SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(QFile::encodeName(percorso).constData(), &db, flag, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a connection even when the open fails, so its message is preferred
        // and it is closed; closing a null handle does nothing.
        const QString messaggio =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        SollevaErroreSqlite(rc, messaggio + QStringLiteral(": ") + percorso);
    }
    // A file without SQLite's header (an empty one included) is no database, not a damaged
    // one: it is refused before anything writes to it (the first pragma would make an empty
    // file a database), and no repair is offered for it.
    if (!crea && !IntestazioneSqlite(db)) {
        sqlite3_close(db);
        throw Errore(ErrDriver,
                     QStringLiteral("Impossibile aprire il database %1: il file non è un database")
                         .arg(percorso),
                     QStringLiteral("SQLite"));
    }
    sqlite3_extended_result_codes(db, 1);
    std::unique_ptr<BackendSqlite> b(new BackendSqlite(db));
    b->ImpostaAttesa(attesaSecondi);
    // The first statements read the file's header: a file that is no database fails here.
    b->EseguiDiretto("PRAGMA journal_mode=WAL");
    b->EseguiDiretto("PRAGMA synchronous=NORMAL");
    b->EseguiDiretto("SELECT count(*) FROM sqlite_schema");
    return b;
}

BackendSqlite::~BackendSqlite() {
    // The cached statement is finalized before the connection closes; sqlite3_close_v2 would
    // otherwise defer the close until it was gone.
    m_versioneSchema.reset();
    sqlite3_close_v2(m_db);
}

const Dialetto& BackendSqlite::dialetto() const {
    return Dialetto::Sqlite();
}

void BackendSqlite::EseguiDiretto(const char* sql) {
    char* errore = nullptr;
    // sqlite3_exec allocates the message, so it is freed with sqlite3_free after being copied into
    // a QString.
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &errore);
    if (rc != SQLITE_OK) {
        const QString messaggio = QString::fromUtf8(errore ? errore : sqlite3_errstr(rc));
        sqlite3_free(errore);
        SollevaErroreSqlite(sqlite3_extended_errcode(m_db), messaggio);
    }
}

std::unique_ptr<IstruzioneDb> BackendSqlite::Prepara(const QString& sql) {
    const QByteArray testo = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* resto = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, testo.constData(), static_cast<int>(testo.size()),
                                      SQLITE_PREPARE_PERSISTENT, &st, &resto);
    if (rc != SQLITE_OK) {
        SollevaDaDb(m_db);
    }
    // Text that holds only blanks or comments prepares with SQLITE_OK but no statement.
    if (!st) {
        throw Errore(ErrDriver, DescrizioneErrore(ErrDriver),
                     QStringLiteral("Istruzione SQL vuota"));
    }
    auto istruzione = std::make_unique<IstruzioneSqlite>(m_db, st);
    // One statement at a time: a second one after it is refused, so that no text can
    // smuggle one in (blanks, ";" and comments may follow).
    while (resto && *resto) {
        sqlite3_stmt* altra = nullptr;
        const char* dopo = nullptr;
        const int rc2 = sqlite3_prepare_v2(m_db, resto, -1, &altra, &dopo);
        sqlite3_finalize(altra);
        if (rc2 != SQLITE_OK || altra) {
            throw Errore(ErrDriver, DescrizioneErrore(ErrDriver),
                         QStringLiteral("Una sola istruzione SQL per volta"));
        }
        if (dopo == resto) {
            break;
        }
        resto = dopo;
    }
    return istruzione;
}

void BackendSqlite::Inizia() {
    // IMMEDIATE takes the write lock at the start, so a busy database shows up here, within the
    // busy timeout, rather than at the first write.
    EseguiDiretto("BEGIN IMMEDIATE");
}

void BackendSqlite::Conferma() {
    EseguiDiretto("COMMIT");
}

void BackendSqlite::Annulla() {
    // SQLite ends the transaction by itself after some failures: nothing is left to undo.
    if (!sqlite3_get_autocommit(m_db)) {
        EseguiDiretto("ROLLBACK");
    }
}

void BackendSqlite::CreaPunto(const QString& nome) {
    EseguiDiretto(("SAVEPOINT " + nome.toUtf8()).constData());
}

void BackendSqlite::RilasciaPunto(const QString& nome) {
    EseguiDiretto(("RELEASE SAVEPOINT " + nome.toUtf8()).constData());
}

void BackendSqlite::TornaAlPunto(const QString& nome) {
    // With no transaction open, the savepoint is already gone along with it.
    if (sqlite3_get_autocommit(m_db)) {
        return;
    }
    EseguiDiretto(("ROLLBACK TO SAVEPOINT " + nome.toUtf8()).constData());
    EseguiDiretto(("RELEASE SAVEPOINT " + nome.toUtf8()).constData());
}

InfoTabella BackendSqlite::LeggiTabella(const QString& nome) {
    // Descriptions read stand while the schema's version (bumped by every change of schema,
    // from any connection) stays the same: the programs ask for the same tables again and
    // again, and reading one costs a parse and a scan of the catalog.
    if (!m_versioneSchema) {
        // Prepared once and then reused on every call.
        m_versioneSchema = Prepara(QStringLiteral("PRAGMA schema_version"));
    }
    int64_t versione = 0;
    {
        IstruzioneDb& st = *m_versioneSchema;
        const bool letta = st.Passo();
        // A missing row gives -1, which never equals a stored version and so empties the cache.
        versione = letta ? static_cast<int64_t>(st.Valore(0, TipoCampo::Doppio).numero()) : -1;
        st.Azzera();
    }
    if (versione != m_versioneTabelle) {
        m_tabelle.clear();
        m_versioneTabelle = versione;
    }
    // The key is lowercased, so "Clienti" and "CLIENTI" share one entry.
    const QString chiave = nome.toLower();
    auto it = m_tabelle.find(chiave);
    if (it == m_tabelle.end()) {
        it = m_tabelle.insert(chiave, LeggiTabellaDalDb(nome));
    }
    InfoTabella info = it.value();
    if (info.esiste()) {
        // The cached description is copied, and the copy takes the spelling the caller used.
        info.nome = nome;
    }
    return info;
}

InfoTabella BackendSqlite::LeggiTabellaDalDb(const QString& nome) {
    InfoTabella info;
    auto st = Prepara(QStringLiteral(
        "SELECT name, type, pk, dflt_value IS NOT NULL FROM pragma_table_info(?1) ORDER BY cid"));
    st->Lega(0, Variant(nome), TipoCampo::Testo);
    std::vector<std::pair<int, QString>> chiave;
    while (st->Passo()) {
        ColonnaTabella c;
        c.nome = st->Valore(0, TipoCampo::Testo).testo();
        c.tipo = DialettoSqlite::TipoDaDichiarato(st->Valore(1, TipoCampo::Testo).testo().toUtf8(),
                                                  &c.lunghezza);
        const int pk = st->Valore(2, TipoCampo::Intero).intero();
        c.predefinito = st->Valore(3, TipoCampo::Intero).intero() != 0;
        if (pk > 0) {
            chiave.emplace_back(pk, c.nome);
        }
        info.colonne.push_back(std::move(c));
    }
    info.Completa(nome, std::move(chiave));
    return info;
}

QStringList BackendSqlite::Tabelle() {
    QStringList nomi;
    auto st = Prepara(QStringLiteral(
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite~_%' "
        "ESCAPE '~' ORDER BY name"));
    while (st->Passo()) {
        nomi << st->Valore(0, TipoCampo::Testo).testo();
    }
    return nomi;
}

void BackendSqlite::ImpostaAttesa(int secondi) {
    // A negative wait becomes 0, which turns the busy handler off; 5 seconds gives 5000 ms.
    sqlite3_busy_timeout(m_db, std::max(0, secondi) * 1000);
}
