/*
 * Counts the libpq calls that wait for the server by interposing on them at link time. Each
 * __wrap_ function adds one to a shared atomic counter and forwards to the matching __real_
 * function, which the linker binds to libpq's own. ViaggiPg returns the count so far. Nothing here
 * resets it, so a caller measures by comparing two readings.
 */
#include "ViaggiPg.h"

#include <libpq-fe.h>

#include <atomic>

namespace {

// Atomic, so increments from several threads are not lost.
std::atomic<uint64_t> viaggi{0};

}  // namespace

uint64_t ViaggiPg() {
    return viaggi.load();
}

// The link sends the calls of libpq below here (-Wl,--wrap=...), and here to libpq's own.
extern "C" {
// Only declared here; with --wrap, the linker resolves these names to libpq's definitions.
PGresult* __real_PQexec(PGconn* conn, const char* query);
PGresult* __real_PQprepare(PGconn* conn, const char* nome, const char* query, int n,
                           const Oid* tipi);
PGresult* __real_PQexecPrepared(PGconn* conn, const char* nome, int n, const char* const* valori,
                                const int* lunghezze, const int* formati, int formato);
PGresult* __real_PQexecParams(PGconn* conn, const char* query, int n, const Oid* tipi,
                              const char* const* valori, const int* lunghezze, const int* formati,
                              int formato);
PGresult* __real_PQdescribePrepared(PGconn* conn, const char* nome);
int __real_PQpipelineSync(PGconn* conn);

PGresult* __wrap_PQexec(PGconn* conn, const char* query) {
    ++viaggi;
    return __real_PQexec(conn, query);
}
PGresult* __wrap_PQprepare(PGconn* conn, const char* nome, const char* query, int n,
                           const Oid* tipi) {
    ++viaggi;
    return __real_PQprepare(conn, nome, query, n, tipi);
}
PGresult* __wrap_PQexecPrepared(PGconn* conn, const char* nome, int n, const char* const* valori,
                                const int* lunghezze, const int* formati, int formato) {
    ++viaggi;
    return __real_PQexecPrepared(conn, nome, n, valori, lunghezze, formati, formato);
}
PGresult* __wrap_PQexecParams(PGconn* conn, const char* query, int n, const Oid* tipi,
                              const char* const* valori, const int* lunghezze, const int* formati,
                              int formato) {
    ++viaggi;
    return __real_PQexecParams(conn, query, n, tipi, valori, lunghezze, formati, formato);
}
PGresult* __wrap_PQdescribePrepared(PGconn* conn, const char* nome) {
    ++viaggi;
    return __real_PQdescribePrepared(conn, nome);
}
// Among these wrappers, a pipeline is counted only here, once per sync, however many statements it
// carries.
int __wrap_PQpipelineSync(PGconn* conn) {
    ++viaggi;
    return __real_PQpipelineSync(conn);
}
}
