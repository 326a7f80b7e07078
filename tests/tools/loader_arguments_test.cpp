// The loader tool's arguments, as the office passes them: one item each,
// names in any case, and refusals that name the argument but never repeat a
// value (the password above all).

#include "loader/loader_arguments.h"

#include <gtest/gtest.h>

namespace tarvelo::loader {
namespace {

// The blank inside is deliberate: the value must arrive whole when passed as one item.
const QString kPassword = QStringLiteral("s3cr3t word");

// The five items that both kinds of call share. Their order matters to the refusal cases, which
// use mid(0, 4) to drop the client and mid(0, 3) to drop the password as well.
QStringList connection(const QString& server = QStringLiteral("/server:"))
{
    return {server, "/database:movimento", "/username:tarvelo", "/password:" + kPassword, "/cliente:Pentora"};
}

TEST(LoaderArguments, TheOfficesCallsAreRead)
{
    struct Case {
        const char* what;
        QStringList items;
        bool descarga;
        QString server;
        int port;
        QString referencia;
        int roteiro;
        QString target;
    };
    // The value is all that follows the first colon, so a target may hold a drive letter or a
    // blank. A server may carry its port after a comma: "db.local,5433" gives 5433, and without
    // one the port is 5432. With /descarga the month stays empty and the route key 0. The third
    // case also shows that an empty password is accepted and that the client's name may be in
    // lower case.
    const Case cases[] = {
        {"build on the data folder's file",
         connection() + QStringList{"/referencia:2009.03", "/roteiro:1005012", "/target:C:\\x\\Tarvelo.sdf"},
         false, "", 5432, "2009.03", 1005012, "C:\\x\\Tarvelo.sdf"},
        {"return from a server with its port",
         connection("/server:db.local,5433") + QStringList{"/descarga", "/target:/tmp/a b/Tarvelo.sdf"}, true,
         "db.local", 5433, "", 0, "/tmp/a b/Tarvelo.sdf"},
        {"names in any case, in any order",
         QStringList{"/TARGET:t.sdf", "/Roteiro:1999001", "/REFERENCIA:2010.12"} +
             QStringList{"/SERVER:h", "/Database:d", "/USERNAME:u", "/Password:", "/CLIENTE:pentora"},
         false, "h", 5432, "2010.12", 1999001, "t.sdf"},
        {"/descarga in capitals", connection() + QStringList{"/DESCARGA", "/target:t.sdf"}, true, "", 5432,
         "", 0, "t.sdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedArguments parsed = parseLoaderArguments(c.items);
        // The optional is dereferenced next, so this must be an ASSERT; it ends the test at the
        // first call that is refused.
        ASSERT_TRUE(parsed.arguments.has_value()) << parsed.error.toStdString();
        const LoaderArguments& a = *parsed.arguments;
        EXPECT_EQ(a.descarga, c.descarga);
        EXPECT_EQ(a.server, c.server);
        EXPECT_EQ(a.port, c.port);
        EXPECT_EQ(a.referencia, c.referencia);
        EXPECT_EQ(a.roteiro, c.roteiro);
        EXPECT_EQ(a.target, c.target);
    }
    // Checked apart from the table, whose third case uses another database, user and password.
    const ParsedArguments withPassword =
        parseLoaderArguments(connection() + QStringList{"/descarga", "/target:t.sdf"});
    ASSERT_TRUE(withPassword.arguments.has_value());
    EXPECT_EQ(withPassword.arguments->password, kPassword);
    EXPECT_EQ(withPassword.arguments->database, "movimento");
    EXPECT_EQ(withPassword.arguments->username, "tarvelo");
}

TEST(LoaderArguments, WhatCannotBeMeantIsRefusedWithoutItsValue)
{
    // A valid set of build items, appended so that a case fails for the flaw it is about and not
    // for something left out.
    const QStringList build{"/referencia:2009.03", "/roteiro:1005012", "/target:t.sdf"};
    struct Case {
        QStringList items;
        const char* error;
    };
    // Each case expects one message, even for the empty list, which lacks everything and is told
    // only of /server:. A missing password is refused although an empty one is not. The month
    // needs its dot and a value up to 12. A route key has seven digits starting with 1, so 1005012
    // reads as group 005 and route 012, while 5012 and 2005012 are refused. Repeats are found
    // across upper and lower case. Unknown items are named by position counted from 1:
    // connection() supplies five, so the next is argument 6.
    const Case cases[] = {
        {{}, "/server: is missing"},
        {QStringList{"/server:", "/database:d", "/username:u", "/cliente:Pentora"} + build,
         "/password: is missing"},
        {connection().mid(0, 4) + build, "/cliente: is missing"},
        {connection() + QStringList{"/referencia:2009.03", "/roteiro:1005012"}, "/target: is missing"},
        {connection() + QStringList{"/roteiro:1005012", "/target:t.sdf"}, "/referencia: expects yyyy.MM"},
        {connection() + QStringList{"/referencia:2009.13", "/roteiro:1005012", "/target:t.sdf"},
         "/referencia: expects yyyy.MM"},
        {connection() + QStringList{"/referencia:200903", "/roteiro:1005012", "/target:t.sdf"},
         "/referencia: expects yyyy.MM"},
        {connection() + QStringList{"/referencia:2009.03", "/roteiro:5012", "/target:t.sdf"},
         "/roteiro: expects a route key 1GGGRRR"},
        {connection() + QStringList{"/referencia:2009.03", "/roteiro:2005012", "/target:t.sdf"},
         "/roteiro: expects a route key 1GGGRRR"},
        {connection() + QStringList{"/descarga", "/roteiro:1005012", "/target:t.sdf"},
         "/descarga takes no /referencia: or /roteiro:"},
        {connection() + QStringList{"/descarga", "/descarga", "/target:t.sdf"}, "/descarga given twice"},
        {connection() + QStringList{"/TARGET:a", "/target:b", "/descarga"}, "/target given twice"},
        {QStringList{"/server:", "/database:d", "/username:u", "/password:x", "/cliente:Other"} + build,
         "/cliente: names a client this loader does not serve"},
        {connection() + QStringList{"/DATABASE:other"} + build, "/database given twice"},
        {QStringList{"/server:h", "/database:", "/username:u", "/password:x", "/cliente:Pentora"} + build,
         "a server needs /database: and /username:"},
        {connection("/server:h,port") + build, "/server: expects a host or host,port"},
        // A password cut at its blank leaves a piece that must not be echoed.
        {QStringList{"/password:s3cr3t", "word"} + connection().mid(0, 3) + build,
         "argument 2 is not one this tool takes"},
        {connection() + QStringList{"/secret:s3cr3t"} + build, "argument 6 is not one this tool takes"},
        {connection() + QStringList{"/descarga:s3cr3t", "/target:t.sdf"},
         "argument 6 is not one this tool takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.join(' ').toStdString());
        const ParsedArguments parsed = parseLoaderArguments(c.items);
        EXPECT_FALSE(parsed.arguments.has_value());
        // The whole text is compared, so rewording a message in the parser means changing it here
        // too.
        EXPECT_EQ(parsed.error, QString::fromUtf8(c.error));
        // Holds for each case on its own, so an expected text edited to include the value would
        // still fail.
        EXPECT_FALSE(parsed.error.contains(QStringLiteral("s3cr3t")));
    }
}

} // namespace
} // namespace tarvelo::loader
