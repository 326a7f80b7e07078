#pragma once

#include "core/app/settings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tarvelo::data {
class Database;
}

// What the field-movement database holds for one route: what was loaded for
// each connection and what came back, with the field's bill lines, services,
// cadastral changes and photos.
namespace tarvelo::online {

// The inquiry's own connection: the session's, under the inquiry account
// when the site set one.
data::ConnectionSettings ConexaoConsultaMovimento(const app::Settings& settings);

// Rows with their column names, as a grid shows them.
struct TabelaMovimento {
    QStringList colunas;
    QList<QVariantList> linhas;
    int coluna(const QString& nome) const { return static_cast<int>(colunas.indexOf(nome)); }
    QVariant valor(int linha, const QString& nome) const { return linhas.value(linha).value(coluna(nome)); }
    // As the inquiry shows it, by the column's kind: dates "dd/MM/yyyy",
    // amounts "#,##0.00", volumes and dwelling counts "#,##0".
    QString texto(int linha, int coluna) const;
};

QStringList ReferenciasMovimento(data::Database& db); // newest first
QList<int> GruposMovimento(data::Database& db, const QString& codReferencia);
QList<int> RotasMovimento(data::Database& db, const QString& codReferencia, int grupo);
// "Street name · code", by name.
QStringList LogradourosMovimento(data::Database& db);
// The code after the middle dot of a street entry; 0 for the empty one.
int CodigoAposSeparador(const QString& entrada);

struct FiltroMovimento {
    QString codReferencia;
    int grupo = 0;
    int rota = 0;
    int matricula = 0;  // 0 = every connection
    int logradouro = 0; // 0 = every street
};
TabelaMovimento DadosCarga(data::Database& db, const FiltroMovimento& filtro);
TabelaMovimento DadosRetorno(data::Database& db, const FiltroMovimento& filtro);

// Details of one returned connection.
TabelaMovimento FaturaDoMovimento(data::Database& db, const QString& codReferencia, int matricula);
TabelaMovimento ServicosFaturados(data::Database& db, int seqRoteiro, int matricula,
                                  const QString& codReferencia);
TabelaMovimento ServicosSolicitados(data::Database& db, int matricula);
TabelaMovimento AlteracoesDoMovimento(data::Database& db, int matricula);

struct FotoMovimento {
    int matricula = 0;
    int seqFoto = 0;
    QByteArray imagem; // JPEG
    QString caminho;   // on the collector
};
QList<FotoMovimento> FotosDoMovimento(data::Database& db, int matricula, const QString& codReferencia,
                                      int seqRoteiro);

inline const QString kMsgFiltroObrigatorio =
    QStringLiteral("Devem ser informados a Referência, Grupo e o Roteiro obriatoriamente !");
inline const QString kMsgSemConexaoMovimento = QStringLiteral(
    "Atenção!\rNão foi possível conectar ao banco de dado QuelmaraMovimento.\rConfigurar o ODBC.");

} // namespace tarvelo::online
