/*
 * Fills the result tables of a collector's SQLite database file with simulated field work.
 * simulateOnlineRoute works out the folders and hands over to simulateCollectorFile, which chooses
 * between filling in place and filling a scratch copy, and wraps the work in one transaction.
 * Inside it, fill reads the route, has playFieldWork make the decisions, empties the result tables
 * and adds the new rows through one batch per table. A scratch copy takes its final name only
 * after the commit.
 */
#include "online_field_simulator.h"

#include "collector_route.h"

#include "core/online/field_results.h"
#include "core/online/online_folders.h"
#include "demo/demo_random.h"
#include "loader/collector_file.h"
#include "loader/collector_rows.h"
#include "loader/loader_sql.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

namespace tarvelo::simulator {

namespace {

using loader::RowBatch;
using loader::runSql;

// Photos draw from a stream of their own under the same seed, so a file filled twice with one seed
// asks for the same pictures.
constexpr quint32 kPhotoStream = 0xF070;
constexpr int kNormalOccurrence = 71;

// A picture of a meter box as a collector's camera might take it, small
// enough to keep a route's file light.
QByteArray photo(demo::DemoRandom& random)
{
    // RGB32 keeps four bytes a pixel, which is what lets scanLine be written through a QRgb
    // pointer below.
    QImage image(160, 120, QImage::Format_RGB32);
    const QRgb wall = qRgb(random.between(120, 200), random.between(100, 180), random.between(80, 160));
    const QRgb box = qRgb(random.between(20, 70), random.between(20, 70), random.between(20, 70));
    const int left = random.between(20, 60);
    const int top = random.between(15, 45);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The box is 70 by 50 and starts at most at 60, 45, so it ends by 130, 95 and stays
            // inside the 160 by 120 picture.
            const bool inBox = x >= left && x < left + 70 && y >= top && y < top + 50;
            // Gives diagonal bands of 0 to 15. The darkest wall channel starts at 80, so the
            // subtraction can't go below zero.
            const int shade = (x + y) % 16;
            line[x] = inBox ? box : qRgb(qRed(wall) - shade, qGreen(wall) - shade, qBlue(wall) - shade);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Without an image plugin the photo is left out: it changes nothing else.
    return image.save(&buffer, "JPG", 60) ? bytes : QByteArray();
}

// Expects the caller to have opened a transaction: tables are emptied here before the new rows go
// in, and an exception may leave the work half done.
void fill(const QSqlDatabase& db, const FieldSimOptions& options, FieldSimSummary& summary)
{
    const CollectorRoute route = readCollectorRoute(db);
    const FieldWorkResults results = playFieldWork(route.rota, options, summary);

    std::map<QString, std::unique_ptr<RowBatch>> tables;
    for (const data::TableDefinition& table : loader::collectorTables()) {
        if (!loader::isResultTable(table))
            continue;
        runSql(db, QStringLiteral("delete from %1").arg(table.name));
        // Each result table gets a batch, even if no row follows. The lambda below looks them up
        // with at(), which throws on a name that is not among them instead of creating an empty
        // entry.
        tables[table.name] = std::make_unique<RowBatch>(db, table.name, table.columnNames());
    }
    const auto table = [&tables](const char* name) -> RowBatch& { return *tables.at(QLatin1String(name)); };

    for (const LoadedConnection& c : route.rota.ligacoes)
        table("TRV_MATRICULAS_CARGA")
            .add({{QStringLiteral("seq_roteiro"), route.seqRoteiro},
                  {QStringLiteral("seq_matricula"), c.matricula},
                  {QStringLiteral("cod_referencia"), route.codReferencia}});

    demo::DemoRandom camera(options.seed, kPhotoStream);
    for (const retorno::RegistroA& a : results.resultados) {
        online::LinhasDeCampo linhas = online::LinhasDoRegistroA(a, route.seqRoteiro, route.codReferencia);
        // The route's own columns for this connection only fill gaps: a column the field result
        // already set keeps its value, so a reading is never overwritten by load data. An unknown
        // connection yields an empty map and adds nothing.
        const QVariantMap carga = route.cargaDaLigacao.value(a.matricula);
        for (auto v = carga.cbegin(); v != carga.cend(); ++v)
            if (!linhas.movimento.contains(v.key()))
                linhas.movimento.insert(v.key(), v.value());
        table("TRV_MOVIMENTO").add(linhas.movimento);
        for (const online::LinhaTrv& o : linhas.ocorrencias)
            table("TRV_MOVIMENTO_OCORRENCIA").add(o);
        for (const online::LinhaTrv& f : linhas.faturas)
            table("TRV_FATURA").add(f);
        if (linhas.impostos)
            table("TRV_FATURA_IMPOSTO_PENTORA").add(*linhas.impostos);
        if (linhas.aviso)
            table("TRV_AVISO_DEBITO").add(*linhas.aviso);

        // The order of the test matters: a normal reading skips the draw altogether, so only
        // connections with another occurrence advance the camera's stream. Of those about 60 in
        // 100 get a photo, and a quarter of these get two.
        if (a.ocorrencia == kNormalOccurrence || !camera.percent(60))
            continue;
        const int count = camera.percent(25) ? 2 : 1;
        for (int n = 1; n <= count; ++n) {
            const QByteArray picture = photo(camera);
            // A picture that could not be encoded leaves no row and is not counted, but its random
            // draws are spent, so later choices stay the same with or without the JPEG plugin.
            if (picture.isEmpty())
                continue;
            table("TRV_MOVIMENTO_FOTO")
                .add({{QStringLiteral("cod_referencia"), route.codReferencia},
                      {QStringLiteral("seq_roteiro"), route.seqRoteiro},
                      {QStringLiteral("seq_matricula"), a.matricula},
                      {QStringLiteral("seq_foto"), n},
                      {QStringLiteral("arq_foto"), picture},
                      {QStringLiteral("des_caminho"), QStringLiteral("\\Tarvelo\\Fotos\\%1\\%2_%3.jpg")
                                                          .arg(route.seqRoteiro)
                                                          .arg(a.matricula)
                                                          .arg(n)}});
            ++summary.fotos;
        }
    }

    int novas = 0;
    for (const retorno::RegistroB& b : results.alteracoes)
        for (const online::LinhaTrv& row :
             online::LinhasDoRegistroB(b, route.seqRoteiro, b.matricula == 0 ? ++novas : 0))
            table("TRV_MATRICULA_ALTERACAO").add(row);

    // Has to happen before the caller's commit, so that whatever the batches write here belongs to
    // the same transaction.
    for (auto& [name, rows] : tables)
        rows->finish();
}

} // namespace

FieldSimSummary simulateCollectorFile(const QString& collectorFile, const QString& returnedFile,
                                      const FieldSimOptions& options)
{
    if (!QFileInfo(collectorFile).isFile())
        throw std::runtime_error("no collector file " + collectorFile.toStdString());
    QString path = collectorFile;
    QString scratch;
    // Absolute paths are compared so that the same file spelled two ways is filled in place, as it
    // is when no target is given.
    if (!returnedFile.isEmpty() &&
        QFileInfo(returnedFile).absoluteFilePath() != QFileInfo(collectorFile).absoluteFilePath()) {
        // Filled beside its target and renamed over it when complete.
        scratch = returnedFile + QStringLiteral(".part");
        // QFile::copy refuses to overwrite, so a scratch file left by an interrupted run would
        // make the copy fail.
        QFile::remove(scratch);
        if (!QFile::copy(collectorFile, scratch))
            throw std::runtime_error("cannot write " + scratch.toStdString());
        path = scratch;
    }

    FieldSimSummary summary;
    try {
        // The connection lives only inside the try block, so it is destroyed before the scratch
        // file is removed or renamed.
        loader::SqlConnection connection(QStringLiteral("QSQLITE"), "simulator");
        loader::openSqliteFile(connection, path);
        // Deletes and inserts share one transaction. When the file is filled in place there is no
        // copy to discard, so a failure before the commit must not leave the old results gone.
        runSql(connection.db(), QStringLiteral("begin"));
        fill(connection.db(), options, summary);
        runSql(connection.db(), QStringLiteral("commit"));
    } catch (...) {
        if (!scratch.isEmpty())
            QFile::remove(scratch);
        throw;
    }
    if (!scratch.isEmpty()) {
        std::error_code error;
        // Replaces a returned file from an earlier run, which QFile::rename would refuse to do.
        std::filesystem::rename(scratch.toStdString(), returnedFile.toStdString(), error);
        if (error) {
            QFile::remove(scratch);
            throw std::runtime_error("cannot write " + returnedFile.toStdString() + ": " + error.message());
        }
    }
    return summary;
}

FieldSimSummary simulateOnlineRoute(const QString& onlineFolder, int grupo, int rota, const QDate& referencia,
                                    const FieldSimOptions& options)
{
    const online::PastasOnLine pastas(onlineFolder);
    const QString built =
        QDir(pastas.baseDaRota(grupo, rota, referencia)).filePath(QStringLiteral("Tarvelo.sdf"));
    // Creates missing parent folders too and succeeds when the folder is already there.
    if (!QDir().mkpath(pastas.retornoDaRota(grupo, rota, referencia)))
        throw std::runtime_error("cannot create " +
                                 pastas.retornoDaRota(grupo, rota, referencia).toStdString());
    return simulateCollectorFile(built, pastas.arquivoColetorNomeado(grupo, rota, referencia), options);
}

} // namespace tarvelo::simulator
