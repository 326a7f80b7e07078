/*
 * Composes invented names for people, businesses, housing sets and streets by joining random picks
 * from fixed word tables. The public functions pass their result through upTo, which holds it to
 * the column width. No state is kept here: the caller's generator advances with each name, so
 * changing how many draws a name takes alters what the caller draws next. The tables hold UTF-8
 * text, hence the fromUtf8 around the picks.
 */
#include "demo_names.h"

#include "demo_random.h"

namespace tarvelo::demo {

namespace {

// Each entry of a table is about equally likely. Adding or removing one changes which name a given
// draw lands on.
const char* const kMaleNames[] = {
    "JOÃO",    "JOSÉ",     "ANTÔNIO",   "LUIZ",    "PAULO",  "CARLOS", "MANOEL", "PEDRO",   "FRANCISCO",
    "MARCOS",  "RAIMUNDO", "SEBASTIÃO", "MARCELO", "JORGE",  "RAFAEL", "DANIEL", "BRUNO",   "EDUARDO",
    "GERALDO", "BENEDITO", "RICARDO",   "ROBERTO", "SÉRGIO", "EDSON",  "VALDIR", "OSVALDO",
};
const char* const kFemaleNames[] = {
    "MARIA",  "FRANCISCA", "ANA",       "ANTÔNIA",   "LUCIANA", "FERNANDA", "PATRÍCIA", "ALINE",
    "SANDRA", "JULIANA",   "TEREZINHA", "CONCEIÇÃO", "RITA",    "LÚCIA",    "HELENA",   "CLÁUDIA",
    "VERA",   "APARECIDA", "JOSEFA",    "ROSÂNGELA", "MÁRCIA",  "IVONE",
};
const char* const kMaleMiddleNames[] = {"CARLOS",  "HENRIQUE", "EDUARDO", "LUIZ",
                                        "AUGUSTO", "ROBERTO",  "ANTÔNIO", "JOSÉ"};
// JOSÉ belongs here as well: MARIA JOSÉ is a woman's name.
const char* const kFemaleMiddleNames[] = {"APARECIDA", "DE FÁTIMA",  "DAS GRAÇAS", "CRISTINA",
                                          "HELENA",    "DE LOURDES", "JOSÉ",       "LÚCIA"};

// Plain forms without a particle, so they can also follow the word for a shop, a factory or a
// building.
const char* const kSurnames[] = {
    "SILVA",     "SANTOS",    "OLIVEIRA", "SOUZA",   "RODRIGUES", "FERREIRA", "ALVES",      "PEREIRA",
    "LIMA",      "GOMES",     "COSTA",    "RIBEIRO", "MARTINS",   "CARVALHO", "ALMEIDA",    "LOPES",
    "SOARES",    "FERNANDES", "VIEIRA",   "BARBOSA", "ROCHA",     "DIAS",     "NASCIMENTO", "ANDRADE",
    "MOREIRA",   "NUNES",     "MARQUES",  "MACHADO", "MENDES",    "FREITAS",  "CARDOSO",    "RAMOS",
    "GONÇALVES", "SANTANA",   "TEIXEIRA", "ARAÚJO",  "PINTO",     "CAMPOS",   "BATISTA",    "MONTEIRO",
};
// Family names that are written with their particle.
const char* const kParticleSurnames[] = {"DA SILVA",     "DOS SANTOS",  "DE OLIVEIRA",   "DE SOUZA",
                                         "DA COSTA",     "DE ALMEIDA",  "DO NASCIMENTO", "DE ANDRADE",
                                         "DA ROCHA",     "DE FREITAS",  "DE JESUS",      "DE LIMA",
                                         "DA CONCEIÇÃO", "DE CARVALHO", "DOS REIS"};

const char* const kShops[] = {"MERCEARIA",
                              "PADARIA",
                              "FARMÁCIA",
                              "BAR E LANCHONETE",
                              "OFICINA",
                              "SALÃO DE BELEZA",
                              "CONFECÇÕES",
                              "AÇOUGUE",
                              "PAPELARIA",
                              "RESTAURANTE",
                              "MATERIAIS DE CONSTRUÇÃO",
                              "AUTO PEÇAS"};
const char* const kIndustries[] = {"INDÚSTRIA DE BEBIDAS", "METALÚRGICA", "CERÂMICA",
                                   "LATICÍNIOS",           "TECELAGEM",   "FRIGORÍFICO",
                                   "MARMORARIA",           "GRÁFICA"};
const char* const kPublicBodies[] = {
    "ESCOLA MUNICIPAL", "ESCOLA ESTADUAL",      "POSTO DE SAÚDE",      "PREFEITURA MUNICIPAL",
    "CRECHE MUNICIPAL", "DELEGACIA DE POLÍCIA", "GINÁSIO DE ESPORTES", "FÓRUM"};
const char* const kLargeConsumers[] = {"HOSPITAL", "SHOPPING",     "HOTEL",
                                       "CLUBE",    "SUPERMERCADO", "LAVANDERIA"};
const char* const kCharities[] = {"ASSOCIAÇÃO BENEFICENTE", "LAR DOS IDOSOS", "APAE",    "CASA DE APOIO",
                                  "CENTRO COMUNITÁRIO",     "PARÓQUIA",       "ORFANATO"};
// Shared by shops, large consumers, charities and the sets of role 2.
const char* const kSaints[] = {"SÃO JOSÉ",      "SANTA RITA",    "SÃO JORGE",   "NOSSA SENHORA",
                               "SANTO ANTÔNIO", "SÃO FRANCISCO", "SANTA LUZIA", "BOM JESUS"};
const char* const kCompanySuffixes[] = {"LTDA", "ME", "EIRELI", "S/A"};

// Repeated entries act as weights: RUA fills 7 of the 13 places, about 54 percent, and AVENIDA 2.
const char* const kStreetKinds[] = {"RUA",     "RUA",     "RUA",      "RUA",     "RUA",   "RUA",    "RUA",
                                    "AVENIDA", "AVENIDA", "TRAVESSA", "ALAMEDA", "PRAÇA", "ESTRADA"};
// Entries include the preposition they need, so a street or building kind goes in front with just
// a space.
const char* const kStreetNames[] = {
    "DAS FLORES",
    "SANTOS DUMONT",
    "GETÚLIO VARGAS",
    "TIRADENTES",
    "SÃO JOÃO",
    "DOM PEDRO II",
    "SETE DE SETEMBRO",
    "QUINZE DE NOVEMBRO",
    "RUI BARBOSA",
    "JOSÉ BONIFÁCIO",
    "DOS ANDRADAS",
    "MARECHAL DEODORO",
    "BARÃO DO RIO BRANCO",
    "DAS PALMEIRAS",
    "DOS IPÊS",
    "DAS ACÁCIAS",
    "DOS GIRASSÓIS",
    "CASTRO ALVES",
    "MACHADO DE ASSIS",
    "CARLOS GOMES",
    "OSWALDO CRUZ",
    "PRINCESA ISABEL",
    "SÃO BENEDITO",
    "SANTA RITA",
    "NOSSA SENHORA APARECIDA",
    "DO COMÉRCIO",
    "DA INDEPENDÊNCIA",
    "DA REPÚBLICA",
    "BRASIL",
    "DAS AMÉRICAS",
    "DOS EXPEDICIONÁRIOS",
    "CORONEL JOAQUIM BRAGA",
    "PADRE ANCHIETA",
    "DOS BANDEIRANTES",
    "DAS MANGUEIRAS",
    "DOS PESCADORES",
    "MINAS GERAIS",
    "BAHIA",
    "PARANÁ",
    "DOS OPERÁRIOS",
    "VEREADOR JOSÉ LIMA",
    "PROFESSORA ANA ROSA",
    "DOUTOR ALMEIDA PRADO",
    "DA LIBERDADE",
};

// Cut at a word boundary where possible, as a clerk would abbreviate.
QString upTo(const QString& value, int width)
{
    if (value.size() <= width)
        return value;
    QString cut = value.left(width);
    const qsizetype space = cut.lastIndexOf(QLatin1Char(' '));
    // Going back to a space is accepted only in the second half, so that one long word after an
    // early space does not shrink the name to a stub; it is cut inside the word instead. At width
    // 40, MATERIAIS DE CONSTRUÇÃO NOSSA SENHORA EIRELI has 44 characters and its last space within
    // the limit is at 37, so EIRELI is dropped whole.
    if (space > width / 2)
        cut.truncate(space);
    return cut.trimmed();
}

QString lastNames(DemoRandom& random)
{
    const QString last = QString::fromUtf8(random.pick(kSurnames));
    // The weights add up to 100: 35 percent get one surname, 40 percent a particle form in front,
    // as in DA SILVA SANTOS, and 25 percent two plain ones. The picks are independent, so the same
    // surname can appear twice.
    switch (random.weighted({35, 40, 25})) {
    case 0:
        return last;
    case 1:
        return QString::fromUtf8(random.pick(kParticleSurnames)) + QLatin1Char(' ') + last;
    default:
        return QString::fromUtf8(random.pick(kSurnames)) + QLatin1Char(' ') + last;
    }
}

QString firstName(DemoRandom& random, bool withMiddle)
{
    // Drawn once and used for both tables, so that the first and middle names agree in gender.
    const bool female = random.percent(50);
    QString name = QString::fromUtf8(female ? random.pick(kFemaleNames) : random.pick(kMaleNames));
    // Without a middle name the percent draw is skipped too, so the two modes advance the
    // generator differently.
    if (withMiddle && random.percent(40))
        name += QLatin1Char(' ') +
                QString::fromUtf8(female ? random.pick(kFemaleMiddleNames) : random.pick(kMaleMiddleNames));
    return name;
}

} // namespace

QString personName(DemoRandom& random)
{
    // The longest combinations do get cut: FRANCISCA DAS GRAÇAS DA CONCEIÇÃO NASCIMENTO has 44
    // characters and loses its last surname.
    return upTo(firstName(random, true) + QLatin1Char(' ') + lastNames(random), 40);
}

QString agentName(DemoRandom& random)
{
    // No middle name and a single surname keep this to 20 characters with the present tables, so
    // the limit of 30 matters only if longer entries are added.
    return upTo(firstName(random, false) + QLatin1Char(' ') + QString::fromUtf8(random.pick(kSurnames)), 30);
}

QString businessName(int category, DemoRandom& random)
{
    // Surname and suffix are drawn before the category is looked at, so they use up draws even for
    // categories that ignore them. Moving them into the cases would change the names that follow.
    const QString surname = QString::fromUtf8(random.pick(kSurnames));
    const QString suffix = QString::fromUtf8(random.pick(kCompanySuffixes));
    switch (category) {
    case 2:
        return upTo(QStringLiteral("%1 %2 %3")
                        .arg(QString::fromUtf8(random.pick(kShops)),
                             random.percent(30) ? QString::fromUtf8(random.pick(kSaints)) : surname, suffix),
                    40);
    case 3:
        return upTo(
            QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(random.pick(kIndustries)), surname, suffix), 40);
    case 4:
        // A public body is named after a person and has no company suffix. PREFEITURA MUNICIPAL
        // FRANCISCA NASCIMENTO is one character too long and ends after FRANCISCA.
        return upTo(
            QStringLiteral("%1 %2 %3")
                .arg(QString::fromUtf8(random.pick(kPublicBodies)), firstName(random, false), surname),
            40);
    case 7:
        // Category 7 is also the one whose base consumption is a single large draw instead of a
        // sum over its economies.
        return upTo(QStringLiteral("%1 %2").arg(QString::fromUtf8(random.pick(kLargeConsumers)),
                                                random.percent(50) ? QString::fromUtf8(random.pick(kSaints))
                                                                   : surname),
                    40);
    case 8:
        return upTo(QStringLiteral("%1 %2").arg(QString::fromUtf8(random.pick(kCharities)),
                                                QString::fromUtf8(random.pick(kSaints))),
                    40);
    default:
        // Any other category, including the default 1 of a connection, is held by a person.
        return personName(random);
    }
}

QString setName(int role, DemoRandom& random)
{
    if (role == 2)
        return upTo(QStringLiteral("NÚCLEO HABITACIONAL %1").arg(QString::fromUtf8(random.pick(kSaints))),
                    40);
    const char* const kinds[] = {"CONDOMÍNIO EDIFÍCIO", "CONDOMÍNIO RESIDENCIAL", "EDIFÍCIO",
                                 "CONJUNTO RESIDENCIAL"};
    // Street names are the long case here: CONDOMÍNIO RESIDENCIAL NOSSA SENHORA APARECIDA has 46
    // characters and is cut after SENHORA.
    return upTo(QStringLiteral("%1 %2").arg(QString::fromUtf8(random.pick(kinds)),
                                            random.percent(50) ? QString::fromUtf8(random.pick(kStreetNames))
                                                               : QString::fromUtf8(random.pick(kSurnames))),
                40);
}

QString streetName(DemoRandom& random)
{
    // The longest pair, TRAVESSA NOSSA SENHORA APARECIDA, has 32 characters, so nothing is cut
    // with the present tables.
    return upTo(QString::fromUtf8(random.pick(kStreetKinds)) + QLatin1Char(' ') +
                    QString::fromUtf8(random.pick(kStreetNames)),
                48);
}

} // namespace tarvelo::demo
