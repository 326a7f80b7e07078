/*
 * Exports a list as CSV, passing each row to the file as the list's row function sends it, so the
 * export does not gather the rows in memory.
 */
#include "support_list.h"

#include <QFile>
#include <QSaveFile>

namespace tarvelo::reports {

namespace {

QByteArray campoCsv(const QString& texto)
{
    QByteArray campo = texto.toUtf8();
    if (campo.contains(',') || campo.contains('"') || campo.contains('\n') || campo.contains('\r')) {
        // Inner quotes are doubled before the outer ones are added, or the outer ones would be
        // doubled too: 3/4", novo becomes "3/4"", novo".
        campo.replace("\"", "\"\"");
        campo = '"' + campo + '"';
    }
    return campo;
}

QByteArray linhaCsv(const QStringList& campos)
{
    QByteArrayList partes;
    for (const QString& campo : campos)
        partes << campoCsv(campo);
    return partes.join(',') + "\r\n";
}

} // namespace

bool EscreverCsv(const FonteLista& lista, const QString& arquivo, QString* erro)
{
    // Written aside and moved into place whole: a failed export leaves no half file.
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly)) {
        // `erro` may be null; the caller then learns only that the export failed.
        if (erro)
            *erro =
                QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, saida.errorString());
        return false;
    }
    QStringList titulos;
    for (const ColunaLista& c : lista.colunas)
        titulos << c.titulo;
    saida.write(linhaCsv(titulos));
    // Single writes are not tested, because `QSaveFile` remembers a write error and `commit` then
    // returns false.
    lista.linhas([&saida](const QStringList& linha) { saida.write(linhaCsv(linha)); });
    if (!saida.commit()) {
        if (erro)
            *erro =
                QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, saida.errorString());
        return false;
    }
    return true;
}

} // namespace tarvelo::reports
