/*
 * Turns the exception currently being handled into a number, description and source by rethrowing
 * it and catching it by type, the most specific types first.
 */
#include "suite/values/ErroreCorrente.h"

#include "suite/values/Errore.h"

#include <exception>
#include <new>
#include <stdexcept>

ErroreCorrente ErroreCorrente::Leggi() {
    const std::exception_ptr corrente = std::current_exception();
    // Outside any handler there is nothing to rethrow, so the empty value with number 0 is
    // returned.
    if (!corrente) {
        return {};
    }
    try {
        std::rethrow_exception(corrente);
    } catch (const Errore& e) {
        return {e.numero(), e.descrizione(), e.origine()};
    } catch (const std::bad_alloc&) {
        return {ErrMemoria, DescrizioneErrore(ErrMemoria), {}};
    } catch (const std::out_of_range& e) {
        return {ErrIndice, DescrizioneErrore(ErrIndice), QString::fromLocal8Bit(e.what())};
    } catch (const std::exception& e) {
        return {0, QString::fromLocal8Bit(e.what()), {}};
    } catch (...) {
        return {};
    }
}
