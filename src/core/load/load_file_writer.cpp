/*
 * Generates the load file of one route: rows are read from the database, formatted as records and
 * passed one by one through write(), which checks them and hands them to the output. run() fixes
 * the order of the record groups. The connection section walks several statements in step,
 * matching their rows by cg_matricula. A refused record or a line that was not written travels up
 * as GenerationStopped, and the entry function turns it, like a database error, into a failed
 * result after abandoning the file.
 */
#include "load_file_writer.h"

#include "collector_file_output.h"
#include "load_connection_rules.h"
#include "load_queries.h"
#include "load_record_check.h"
#include "load_records.h"
#include "query_columns.h"
#include "record_text.h"

#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/list_items.h"
#include "core/data/routines.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "core/lifecycle/status_codes.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tarvelo::load {

using namespace Qt::StringLiterals;

namespace {

// A record the checks refused, or a line the file did not take: both end
// the generation with their message.
struct GenerationStopped {
    QString message;
};

// The rows of one statement in connection order, handed out connection by
// connection while the connections are walked in the same order.
class ConnectionRows {
public:
    // Reads the first row at once, so m_hasRow always tells whether a row is waiting that no
    // connection has taken yet.
    explicit ConnectionRows(std::unique_ptr<data::SqlQuery> query)
        : m_query(std::move(query))
        , m_columns(*m_query)
        , m_hasRow(m_query->next())
    {
    }

    // Visits the rows of connection `matricula`; they are the next ones, if any.
    template <typename Visit> void take(qint64 matricula, Visit visit)
    {
        // Stops at the first row of another connection and keeps it for a later call. With rows
        // for 10, 10 and 15, take(10) visits two, take(12) none and take(15) the last. A row whose
        // connection the walk never reaches would hold back all rows behind it, so the statement
        // must use the same order and list no connection that the walk lacks.
        while (m_hasRow && integerOr(m_columns(u"cg_matricula"_s), 0) == matricula) {
            visit(m_columns);
            m_hasRow = m_query->next();
        }
    }

private:
    // Must stay declared before the other two members, which are initialised from it.
    std::unique_ptr<data::SqlQuery> m_query;
    QueryColumns m_columns;
    bool m_hasRow;
};

class LoadFileWriter {
public:
    LoadFileWriter(data::Database& db, const LoadFileRequest& request, CollectorFileOutput& out,
                   data::ProgressSink& progress)
        : m_db(db)
        , m_request(request)
        , m_out(out)
        , m_progress(progress)
    {
    }

    void run()
    {
        QDateTime now = m_request.geradoEm;
        // Without a valid time in the request, the database's clock is used. The same moment
        // serves the header and the issue date of the debts.
        if (!now.isValid())
            now = data::dateTimeFromSql(data::SqlQuery(m_db, u"select "_s + m_db.dialect().now()).scalar());

        writeHeader(data::fc_busca_senha_coleta(m_db, now));
        writeTariffs();
        writeSorted(LoadQueries::logradouros(), RegistroLogradouro, true);
        writeSorted(LoadQueries::agentes(), RegistroAgente, false);
        writeSorted(LoadQueries::impostos(), RegistroImpostos, true);
        writeSorted(LoadQueries::qualidade(), RegistroQualidade, true);
        writeConnections(now.date());
        writeSorted(LoadQueries::ocorrencias(), RegistroOcorrencia, false);
        writeMessages();
    }

private:
    // Rows are read as they come, one statement at a time; a statement read
    // alongside another one (`alongside`) is held whole by the driver instead,
    // since a PostgreSQL session streams only one result at a time.
    std::unique_ptr<data::SqlQuery> query(const QString& sql, bool alongside = false)
    {
        auto q = std::make_unique<data::SqlQuery>(m_db, sql);
        q->bind(u":grupo"_s, m_request.grupo);
        // A statement may leave the route out, so `:rota` is bound only where the text names it.
        if (sql.contains(u":rota"_s))
            q->bind(u":rota"_s, m_request.rota);
        if (!alongside)
            q->streamRows();
        q->exec();
        return q;
    }

    // Writing one record: check it, count it, close it with its digit.
    void write(std::optional<QByteArray> text)
    {
        RegistroConferido record = ConferirRegistroCarga(std::move(text));
        // Throwing leaves the nested row loops at once, so no record is written after a refused
        // one.
        if (!record.aceito())
            throw GenerationStopped{record.recusa};
        if (record.text.at(0) == '9')
            record.text += data::PreencherZeros(QString::number(m_out.nextLineNumber()), 6).toLatin1();
        if (!m_out.writeLine(record.text))
            throw GenerationStopped{u"Erro ao Gravar Arquivo "_s + m_out.path() + u"\r"_s +
                                    m_out.errorString()};
    }

    void writeHeader(const std::optional<QString>& senhaColeta)
    {
        auto q = query(LoadQueries::cabecalho());
        const QueryColumns columns(*q);
        if (!q->next()) {
            write(std::nullopt); // no route: nothing to head the file
            return;
        }
        m_progress.begin(static_cast<int>(integerOr(columns(u"ligacoes"_s), 0)) + 12,
                         u"Gerando Carga da Rota "_s + QString::number(m_request.rota));
        // The text is built while the row is still current, because finish() ends the statement
        // the columns read from. Only the first row is used.
        std::optional<QByteArray> text = RegistroCabecalho(columns, senhaColeta);
        q->finish();
        write(std::move(text));
    }

    // One record per category and start date, its tiers from consecutive rows.
    void writeTariffs()
    {
        auto q = query(LoadQueries::tarifas());
        const QueryColumns c(*q);
        std::optional<TabelaTarifa> table;
        std::array<bool, 10> tierTaken{};
        QString tableKey;
        while (q->next()) {
            // Start date and category together identify a table, with "-" for a missing category.
            // The rows of one table must arrive together: a key that comes back after another one
            // would start a second record.
            const QString key = data::dateTimeText(data::dateTimeFromSql(c(u"tr_data_inicial"_s))) + u'|' +
                                (isMissing(c(u"tr_categoria"_s)) ? u"-"_s : c(u"tr_categoria"_s).toString());
            if (!table || key != tableKey) {
                // A change of key closes the table before it. The last table has no row after it,
                // so it is written once the loop ends.
                if (table)
                    write(RegistroTarifa(*table));
                table = TabelaTarifa{
                    c(u"tr_categoria"_s), c(u"tr_data_inicial"_s), c(u"descricao"_s), {}, {}, {}};
                tierTaken = {};
                tableKey = key;
            }
            // Tier 3 fills index 2. The range is tested before tierTaken is read, as the array has
            // only ten entries, and the first row for a tier wins.
            const std::optional<qint64> tier = optionalInteger(c(u"tr_sequencia"_s));
            if (!tier || *tier < 1 || *tier > 10 || tierTaken[*tier - 1])
                continue; // outside the ten tiers, or a second row for a tier already taken
            tierTaken[*tier - 1] = true;
            table->agua[*tier - 1] = c(u"tr_agua"_s);
            table->esgoto[*tier - 1] = c(u"tr_esgoto"_s);
            table->faixaFinal[*tier - 1] = c(u"tr_faixa_final"_s);
        }
        if (table)
            write(RegistroTarifa(*table));
        m_progress.advance();
    }

    // Record sets ordered by their text (and optionally without repeats).
    template <typename Format> void writeSorted(const QString& sql, Format format, bool distinct)
    {
        auto q = query(sql);
        const QueryColumns columns(*q);
        std::vector<QByteArray> texts;
        while (q->next()) {
            std::optional<QByteArray> text = format(columns);
            if (!text) {
                write(std::nullopt); // a missing text sorts first and stops the generation
                continue;
            }
            texts.push_back(std::move(*text));
        }
        // Sorting the finished bytes makes the order independent of the database's collation. It
        // also brings equal texts together, which std::unique needs because it drops only
        // neighbours. Rows that differ only in columns outside the record therefore count as
        // repeats.
        std::sort(texts.begin(), texts.end());
        if (distinct)
            texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
        for (QByteArray& text : texts)
            write(std::move(text));
        m_progress.advance();
    }

    void writeConnections(const QDate& issueDate)
    {
        ConnectionRows services(query(LoadQueries::servicos(), true));
        std::unique_ptr<ConnectionRows> secondCopies;
        std::unique_ptr<ConnectionRows> debts;
        // When only readings are collected, these two statements are not run, and the null
        // pointers make the loop below skip their records.
        if (!m_request.apenasColeta) {
            secondCopies = std::make_unique<ConnectionRows>(query(LoadQueries::segundasVias(), true));
            debts = std::make_unique<ConnectionRows>(query(LoadQueries::debitos(), true));
        }
        // Three steps are counted even when two of the statements were left out, so the progress
        // does not depend on the kind of load.
        m_progress.advance(3);

        // Started last and streamed: the results read alongside are already held whole, so this is
        // the only one still arriving in the session.
        auto q = query(LoadQueries::ligacoes());
        const QueryColumns c(*q);
        m_progress.advance();
        while (q->next()) {
            // The connection's own record comes first, followed by its services, second copies and
            // debts, before the next connection begins.
            write(RegistroLigacao(c));
            const qint64 matricula = integerOr(c(u"cg_matricula"_s), 0);
            const bool loadsData =
                CarregaDadosDaLigacao(optionalInteger(c(u"cg_ident_consumidor"_s)), matricula,
                                      optionalInteger(c(u"cg_matricula_pai"_s)));
            const bool emitsBill = trimmedText(c(u"cg_flag_emite_conta"_s)) == QLatin1String(data::kSim);

            // Rows of connections whose data stays out are passed over all the same.
            writeServices(services, matricula, loadsData);
            if (secondCopies)
                secondCopies->take(matricula, [&](const QueryColumns& row) {
                    // The test sits inside the visitor so that take() still consumes the rows.
                    // Skipping the call instead would leave them at the front and block the rows
                    // of later connections.
                    if (loadsData && emitsBill)
                        write(RegistroSegundaVia(row));
                });
            if (debts)
                debts->take(matricula, [&](const QueryColumns& row) {
                    if (loadsData && emitsBill)
                        write(RegistroDebito(row, issueDate));
                });
            m_progress.advance();
        }
    }

    void writeServices(ConnectionRows& services, qint64 matricula, bool loadsData)
    {
        bool hasServices = false;
        std::array<Servico, 10> slots{};
        std::array<bool, 10> slotTaken{};
        services.take(matricula, [&](const QueryColumns& row) {
            // Set before the slot is looked at, so a connection whose rows all lack a sequence
            // still gets a record, with its slots empty.
            hasServices = true;
            const std::optional<qint64> slot = optionalInteger(row(u"sr_sequencia"_s));
            // As with the tariff tiers, the first row for a slot wins, and slot 4 lands at index
            // 3.
            if (!slot || slotTaken[*slot - 1]) // the statement gives slots 1 to 10 only
                return;
            slotTaken[*slot - 1] = true;
            slots[*slot - 1] = Servico{row(u"sr_descricao"_s), row(u"sr_valor"_s), row(u"sr_ind_credito"_s)};
        });
        if (hasServices && loadsData)
            write(RegistroServicos(matricula, slots));
    }

    void writeMessages()
    {
        auto q = query(LoadQueries::mensagens());
        const QueryColumns columns(*q);
        // Having no messages is accepted and writes nothing, unlike a missing header row, which is
        // passed on as a missing record.
        if (q->next()) {
            std::optional<QByteArray> text = RegistroMensagens(columns);
            q->finish();
            write(std::move(text));
        }
        m_progress.advance();
    }

    data::Database& m_db;
    const LoadFileRequest& m_request;
    CollectorFileOutput& m_out;
    data::ProgressSink& m_progress;
};

} // namespace

data::OperationResult EscreverArquivoCarga(data::Database& db, const LoadFileRequest& request,
                                           data::ProgressSink* progress)
{
    // Takes the place of an absent sink, so the writer can report progress without testing for
    // one. It is declared here because the writer keeps only a reference.
    data::ProgressSink silent;
    CollectorFileOutput out(request.arquivo);
    if (!out.open())
        return data::OperationResult::failure(u"Erro ao Criar Arquivo "_s + request.arquivo + u"\r"_s +
                                              out.errorString());
    // Other exceptions pass through to the caller, and the destructor of `out` then abandons the
    // file.
    try {
        LoadFileWriter(db, request, out, progress ? *progress : silent).run();
    } catch (const GenerationStopped& stopped) {
        out.discard();
        return data::OperationResult::failure(stopped.message);
    } catch (const data::DatabaseError& error) {
        out.discard();
        return data::OperationResult::failure(error.text());
    }
    // A failed commit() has already discarded the file, so only the message is left to return.
    if (!out.commit())
        return data::OperationResult::failure(u"Erro ao Gravar Arquivo "_s + request.arquivo + u"\r"_s +
                                              out.errorString());
    return data::OperationResult::success();
}

} // namespace tarvelo::load
