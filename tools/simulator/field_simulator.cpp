/*
 * Plays a day of meter reading over a loaded route and writes what the collector would send back.
 * `FieldWork` sorts the route's lists, walks the connections in order while a clock moves forward,
 * and draws for each whether it is visited, how it is read and billed, and whether its data
 * changed; connections found in the field come last. Draws are seeded, so their order is part of
 * the result: adding, dropping or moving one changes what the same seed gives. `simulateFieldWork`
 * puts file reading and writing around this, and `playFieldWork` serves callers that already hold
 * a route.
 */
#include "field_simulator.h"

#include "load_file_route.h"
#include "return_record_text.h"

#include "core/load/collector_file_names.h"
#include "core/load/collector_file_output.h"
#include "core/return/return_records.h"
#include "demo/demo_random.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvelo::simulator {

namespace {

constexpr quint32 kFieldStream = 0x51D;
// Added to a positive connection number, this always lands above `kFieldStream`, so no connection
// shares the route's own stream.
constexpr quint32 kConnectionStreams = 0x10000000; // + the connection's number
constexpr int kNormalOccurrence = 71;
constexpr int kMinimumConsumption = 10;

const char* const kNewNames[] = {"MARIA APARECIDA", "JOSE CARLOS", "ANTONIO SOUZA", "FRANCISCA LIMA",
                                 "PAULO ROBERTO"};
const char* const kRemarks[] = {"CACHORRO BRAVO NO QUINTAL", "HIDROMETRO EMBACADO", "IMOVEL DESOCUPADO",
                                "CAIXA DO HIDROMETRO QUEBRADA", "LIGACAO CLANDESTINA AO LADO"};

// Rounds to two decimals, halves away from zero: 32.968 becomes 32.97.
double cents(double value)
{
    return std::round(value * 100) / 100;
}

// How one connection comes back.
enum class Outcome { Normal, ByAverage, ByMinimum, Critique, Office };

// Holds the route and the summary by reference, so both must outlive it. It is meant for a single
// `play()`: the clock and the route's stream are not reset, and the counters are added to.
class FieldWork {
public:
    FieldWork(const LoadedRoute& route, const FieldSimOptions& options, FieldSimSummary& summary)
        : m_route(route)
        , m_seed(options.seed)
        , m_random(options.seed, kFieldStream)
        , m_visit(options.seed, kFieldStream)
        , m_summary(summary)
    {
        // Lists are taken in one order whatever order their source gave them
        // in, so a load file and a collector file of one route draw alike.
        QList<LoadedOccurrence> occurrences = route.ocorrencias;
        // Stable, so occurrences with equal codes keep their source order instead of an arbitrary
        // one.
        std::stable_sort(
            occurrences.begin(), occurrences.end(),
            [](const LoadedOccurrence& x, const LoadedOccurrence& y) { return x.codigo < y.codigo; });
        for (const LoadedOccurrence& o : occurrences) {
            // Only these calculation codes can be drawn for a visit by average or by minimum;
            // occurrences with other codes are left out of both lists.
            if (o.calculo == '1' || o.calculo == '8')
                m_byAverage.append(o);
            else if (o.calculo == '2' || o.calculo == '9')
                m_byMinimum.append(o);
        }
        QList<int> agents = route.agentes;
        std::sort(agents.begin(), agents.end());
        // An empty list gives agent 0 and takes no draw. This is the route stream's first draw,
        // ahead of those for new connections.
        m_agent = agents.isEmpty() ? 0 : agents[m_random.below(int(agents.size()))];
        m_streets = route.logradouros;
        std::sort(m_streets.begin(), m_streets.end());
        // `unique` drops only neighbouring repeats, so the sort must come first. Without this a
        // repeated street would be drawn more often and shift the choice between sources.
        m_streets.erase(std::unique(m_streets.begin(), m_streets.end()), m_streets.end());
        // A fixed day stands in for a missing date; today's date would make the same seed give
        // different results from day to day.
        const QDate day = route.leituraPrevista.isValid() ? route.leituraPrevista : QDate(2000, 1, 3);
        // UTC has no daylight saving changes, so the seconds added for each visit never jump an
        // hour.
        m_clock = QDateTime(day, QTime(8, 0), Qt::UTC);
    }

    // One result per connection visited, the cadastral changes noted on the
    // way, and the connections found in the field.
    FieldWorkResults play()
    {
        FieldWorkResults results;
        // Taken before the visits move the clock, so the unloading time always falls on the
        // planned day.
        results.descarga = QDateTime(m_clock.date(), QTime(18, 0), Qt::UTC);
        for (const LoadedConnection& c : m_route.ligacoes) {
            ++m_summary.ligacoes;
            // Each connection draws from a stream of its own, so what one
            // connection's data decides never shifts the draws of the next.
            m_visit = demo::DemoRandom(m_seed, kConnectionStreams + quint32(c.matricula));
            // About two in a hundred connections come back with no result; they count as absent
            // and leave the clock where it was.
            if (m_visit.percent(2)) {
                ++m_summary.ausentes;
                continue;
            }
            m_clock = m_clock.addSecs(m_visit.between(20, 150));
            results.resultados << visit(c);
            // Drawn after the visit, from the same stream, and not at all for a connection read
            // through its set.
            if (!c.virtual_ && m_visit.percent(3))
                results.alteracoes << change(c);
        }
        // Zero to two connections are found. The count comes from the route's stream, so it does
        // not depend on how the visits went.
        for (int i = m_random.below(3); i > 0; --i)
            results.alteracoes << newConnection();
        return results;
    }

private:
    // The weights add up to 100, so they read as percentages: 76 normal, 6 by average, 3 by
    // minimum, 5 critique, 10 office. Average and minimum fall back to normal when the route has
    // no matching occurrence, which is why `visit` can pick from its list without checking for an
    // empty one.
    Outcome outcome(const LoadedConnection& c)
    {
        if (c.virtual_)
            return Outcome::Office; // its consumption comes from its set
        switch (m_visit.weighted({76, 6, 3, 5, 10})) {
        case 1:
            return m_byAverage.isEmpty() ? Outcome::Normal : Outcome::ByAverage;
        case 2:
            return m_byMinimum.isEmpty() ? Outcome::Normal : Outcome::ByMinimum;
        case 3:
            return Outcome::Critique;
        case 4:
            return Outcome::Office;
        default:
            return Outcome::Normal;
        }
    }

    int usualConsumption(const LoadedConnection& c)
    {
        // Integer arithmetic keeps the spread within three tenths: an average of 20 moves by at
        // most 6, and one of 5 by at most 1. Without a positive average one is drawn first, which
        // takes an extra draw from the stream.
        const int average = c.consumoMedio > 0 ? c.consumoMedio : m_visit.between(5, 25);
        return std::max(0, average + m_visit.between(-average * 3 / 10, average * 3 / 10));
    }

    int readingAfter(const LoadedConnection& c, int consumption) const
    {
        // With 4 digits, 9990 plus 25 gives 10015 and the meter shows 15. Without a digit count
        // the turn is skipped, and the last step keeps any reading within seven digits. The sum is
        // made in 64 bits so that it cannot overflow an `int`.
        qint64 reading = qint64(c.leituraAnterior) + consumption;
        if (c.capacidade > 0)
            reading %= static_cast<qint64>(std::pow(10, c.capacidade)); // the meter turns over
        return static_cast<int>(reading % 10000000);
    }

    // Starts from a normal reading, lets the outcome override it, then derives readings, flags,
    // amounts and deliveries from what was decided. The later steps rely on `how`, `consumption`
    // and `a.lido` being final by then.
    retorno::RegistroA visit(const LoadedConnection& c)
    {
        retorno::RegistroA a;
        a.matricula = c.matricula;
        a.dataLeitura = m_clock;
        a.agente = m_agent;
        // Days since the previous reading, held between 0 and 999; 30 when that date is missing.
        a.diasConsumo = c.dataLeituraAnterior.isValid()
                            ? std::clamp(int(c.dataLeituraAnterior.daysTo(m_clock.date())), 0, 999)
                            : 30;
        a.situacaoConsumo = 1;
        a.ocorrencia = kNormalOccurrence;
        a.leituraAgente = 1;
        a.lido = true;
        a.flagCortado = QStringLiteral("N");

        // Drawn for every connection, even where the outcome replaces it, and before the outcome,
        // as both use the same stream.
        int consumption = usualConsumption(c);
        const Outcome how = outcome(c);
        switch (how) {
        case Outcome::Normal:
            ++m_summary.normais;
            break;
        case Outcome::ByAverage:
        case Outcome::ByMinimum: {
            const QList<LoadedOccurrence>& choices = how == Outcome::ByAverage ? m_byAverage : m_byMinimum;
            const LoadedOccurrence& o = choices[m_visit.below(int(choices.size()))];
            a.ocorrencia = o.codigo;
            // Access '0' counts as read, '4' as read half the time, and any other as not read.
            a.lido = o.acesso == '0' || (o.acesso == '4' && m_visit.percent(50));
            // The drawn consumption gives way to the connection's own average, never below 0, or
            // to the fixed minimum of 10.
            consumption = how == Outcome::ByAverage ? std::max(c.consumoMedio, 0) : kMinimumConsumption;
            a.situacaoConsumo = how == Outcome::ByAverage ? 2 : 3;
            ++(how == Outcome::ByAverage ? m_summary.pelaMedia : m_summary.peloMinimo);
            break;
        }
        case Outcome::Critique:
            // A usual 20 becomes 150, and even 0 becomes 50.
            consumption = consumption * 5 + 50; // a jump the collector will not bill
            a.vias = 3;
            ++m_summary.critica;
            break;
        case Outcome::Office:
            a.vias = m_visit.percent(50) ? 8 : 0;
            a.lido = !c.virtual_;
            ++m_summary.escritorio;
            break;
        }
        // Within the office outcome only a connection read through its set is unread, so the other
        // office cases keep their consumption.
        if (how == Outcome::Office && !a.lido)
            consumption = 0; // a member without a meter is measured through its set

        // An unread meter repeats the previous reading, while the consumption by average or
        // minimum still stands; the two need not agree then.
        const int reading = a.lido ? readingAfter(c, consumption) : c.leituraAnterior;
        a.leituraReal = reading;
        a.leituraAjustada = reading;
        a.consumoAjustado = consumption;
        a.consumoAjustadoEsg = c.natureza == 1 ? 0 : consumption;

        // Critique and office results are left unbilled whatever the connection's settings say.
        // Issuing needs billing too, so a bill is never issued without being calculated.
        const bool billed = how != Outcome::Critique && how != Outcome::Office && c.calculaConta;
        a.flagCalculada = billed ? QStringLiteral("S") : QStringLiteral("N");
        a.flagEmitida = billed && c.emiteConta ? QStringLiteral("S") : QStringLiteral("N");
        if (!c.calculaConta && how != Outcome::Critique && how != Outcome::Office)
            ++m_summary.semCalculo;
        if (billed) {
            // A consumption of 13 gives 41.21 for water and, at 0.8 of that, 32.97 for sewer.
            // Nature 3 pays no water and nature 1 no sewer.
            a.valorAgua = c.natureza == 3 ? 0 : cents(consumption * 3.17);
            a.valorEsgoto = c.natureza == 1 ? 0 : cents(consumption * 3.17 * 0.8);
        }
        if (a.flagEmitida == QLatin1String("S")) {
            // Critique and office results chose their `vias` above and never reach this line,
            // because they are not billed.
            a.vias = m_visit.percent(5) ? 2 : 1;
            a.formaEntrega = m_visit.between(1, 6);
            if (!c.segundasVias.isEmpty() && m_visit.percent(40)) {
                // At most six copies, taken from the front of the list: with eight pending, the
                // last two are never asked for.
                const int copies = m_visit.between(1, int(std::min<qsizetype>(c.segundasVias.size(), 6)));
                for (int i = 0; i < copies; ++i) {
                    // "202403" becomes 1 March 2024, while "000000" gives no valid date and is
                    // passed over, so fewer copies than drawn may be noted.
                    const QDate month =
                        QDate::fromString(QString::fromLatin1(c.segundasVias[i]) + QStringLiteral("01"),
                                          QStringLiteral("yyyyMMdd"));
                    if (month.isValid()) // a copy without a month cannot be asked for
                        a.segundasVias.append(month);
                }
                a.emissaoSegundasVias = a.dataLeitura;
                m_summary.segundasVias += int(a.segundasVias.size());
            }
            if (c.temAvisoDebito && m_visit.percent(70)) {
                a.aviso = true;
                ++m_summary.avisos;
            }
        }
        return a;
    }

    // Every record ends with a remark under code 8. Three of the four cases put a change under
    // code 1, 2 or 7 before it, and the fourth leaves the remark alone.
    retorno::RegistroB change(const LoadedConnection& c)
    {
        retorno::RegistroB b;
        b.matricula = c.matricula;
        b.agente = m_agent;
        b.dataHora = m_clock.addSecs(30);
        switch (m_visit.below(4)) {
        case 0:
            b.alteracoes.append({1, QStringLiteral("Y%1").arg(m_visit.between(1000000, 9999999))});
            break;
        case 1:
            b.alteracoes.append({2, QString::number(m_visit.between(1, 2500))});
            break;
        case 2:
            b.alteracoes.append({7, QString::fromLatin1(m_visit.pick(kNewNames))});
            break;
        default:
            break;
        }
        b.alteracoes.append({8, QString::fromLatin1(m_visit.pick(kRemarks))});
        ++m_summary.alteracoes;
        return b;
    }

    // Draws only from the route's stream, never from `m_visit`, which still belongs to the last
    // connection visited. The number 0 marks a connection that has none yet.
    retorno::RegistroB newConnection()
    {
        retorno::RegistroB b;
        b.matricula = 0;
        b.agente = m_agent;
        // Moves the shared clock on, so these records are dated after the last visit and after
        // each other.
        m_clock = m_clock.addSecs(m_random.between(20, 150));
        b.dataHora = m_clock;
        const QString street = m_streets.isEmpty()
                                   ? QStringLiteral("RUA SEM NOME")
                                   : QString::fromLatin1(m_streets[m_random.below(int(m_streets.size()))]);
        b.alteracoes = {{3, street},
                        {2, QString::number(m_random.between(1, 2500))},
                        {7, QString::fromLatin1(m_random.pick(kNewNames))},
                        {8, QStringLiteral("LIGACAO ENCONTRADA EM CAMPO")}};
        ++m_summary.novasLigacoes;
        return b;
    }

    const LoadedRoute& m_route;
    // Kept because each connection's stream is built anew from it during the visits.
    quint32 m_seed;
    demo::DemoRandom m_random; // the route's own draws: agent, connections found in the field
    demo::DemoRandom m_visit;  // the current connection's draws
    FieldSimSummary& m_summary;
    QList<LoadedOccurrence> m_byAverage;
    QList<LoadedOccurrence> m_byMinimum;
    QList<QByteArray> m_streets;
    int m_agent = 0;
    // Time of the current visit. It only moves forward, and results, changes and new connections
    // are all dated from it.
    QDateTime m_clock;
};

} // namespace

// Adds to `summary` without clearing it, so a caller wanting one route's figures passes a fresh
// one.
FieldWorkResults playFieldWork(const LoadedRoute& route, const FieldSimOptions& options,
                               FieldSimSummary& summary)
{
    return FieldWork(route, options, summary).play();
}

// The route is read and played in full before the output is opened, so an unreadable load file
// stops the run before the return file is touched. When `options.maleta` is not above 0 the header
// gets 100 plus the route number, 107 for route 7.
FieldSimSummary simulateFieldWork(const QString& loadFile, const QString& returnFile,
                                  const FieldSimOptions& options)
{
    const LoadedRoute route = readLoadFile(loadFile);
    FieldSimSummary summary;
    const FieldWorkResults results = playFieldWork(route, options, summary);
    load::CollectorFileOutput out(returnFile);
    if (!out.open())
        throw std::runtime_error("cannot write " + returnFile.toStdString() + ": " +
                                 out.errorString().toStdString());
    // Throws at the first line that fails, so `commit` is reached only when every line was
    // written.
    const auto line = [&out](const QByteArray& text) {
        if (!out.writeLine(text))
            throw std::runtime_error("cannot write " + out.path().toStdString() + ": " +
                                     out.errorString().toStdString());
    };
    // The header, the results, the cadastral changes and the totals.
    line(TextoCabecalhoRetorno(route.grupo, route.referencia,
                               options.maleta > 0 ? options.maleta : 100 + route.rota, route.rota,
                               results.descarga));
    for (const retorno::RegistroA& a : results.resultados)
        line(TextoRegistroA(a));
    for (const retorno::RegistroB& b : results.alteracoes)
        line(TextoRegistroB(b));
    // The totals record carries its own line number, so it must be asked for just before writing
    // it and come last.
    line(TextoRegistro9(out.nextLineNumber()));
    if (!out.commit())
        throw std::runtime_error("cannot write " + returnFile.toStdString() + ": " +
                                 out.errorString().toStdString());
    summary.linhas = out.linesWritten();
    return summary;
}

// Both file names come from the same group and route, so the return file matches the load file it
// answers.
FieldSimSummary simulateRoute(const QString& loadFolder, const QString& returnFolder, int grupo, int rota,
                              const FieldSimOptions& options)
{
    return simulateFieldWork(QDir(loadFolder).filePath(load::NomeArquivoCarga(grupo, rota)),
                             QDir(returnFolder).filePath(load::NomeArquivoRetorno(grupo, rota)), options);
}

} // namespace tarvelo::simulator
