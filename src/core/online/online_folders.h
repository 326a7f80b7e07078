#pragma once

#include <QDate>
#include <QString>

namespace tarvelo::online {

// The on-line collection's folders under the on-line folder:
//   Carga\<yyyy.MM>\Grupo_GGG\R_RRR\Base   what the loader builds for the collector
//   Retorno\<yyyy.MM>\Grupo_GGG\R_RRR       what comes back from it
class PastasOnLine {
public:
    explicit PastasOnLine(QString pastaOnLine);

    QString cargaDoGrupo(int grupo, const QDate& referencia) const;
    QString baseDaRota(int grupo, int rota, const QDate& referencia) const;
    QString retornoDoGrupo(int grupo, const QDate& referencia) const;
    QString retornoDaRota(int grupo, int rota, const QDate& referencia) const;

    // The collector file of a route in its return folder:
    // "Tarvelo-GGG-RRR-yyyy.MM.sdf", else "Tarvelo.sdf".
    QString arquivoColetorNomeado(int grupo, int rota, const QDate& referencia) const;
    QString arquivoColetorSimples(int grupo, int rota, const QDate& referencia) const;
    // "Descarga_<route key>.sdf" beside it.
    QString copiaDeSeguranca(int grupo, int rota, const QDate& referencia) const;

    const QString& raiz() const { return m_raiz; }

private:
    QString grupoEm(const QString& lado, int grupo, const QDate& referencia) const;

    QString m_raiz;
};

} // namespace tarvelo::online
