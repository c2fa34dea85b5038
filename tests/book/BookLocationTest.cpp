#include "BookLocation.h"
#include "BookError.h"

#include <gtest/gtest.h>

namespace fiscora {
namespace {

struct LocationCase {
    const char *text;
    BookBackEnd backEnd;
    const char *options; // the driver's options for a server, in libpq's order of keywords
};

const LocationCase kLocations[] = {
    {"firm.fbook", BookBackEnd::Sqlite, ""},
    {"books/2026 firm.fbook", BookBackEnd::Sqlite, ""},
    {"./service=firm", BookBackEnd::Sqlite, ""},
    {"notes=2026.fbook", BookBackEnd::Sqlite, ""}, // "notes" is no libpq keyword
    {"service=firm", BookBackEnd::Postgres, "service='firm'"},
    {"host=/tmp/pg dbname=books user=ann", BookBackEnd::Postgres, "user='ann' dbname='books' host='/tmp/pg'"},
    {"postgresql://db.example/books?sslmode=require", BookBackEnd::Postgres,
     "dbname='books' host='db.example' sslmode='require'"},
    {"postgres://ann@db.example:5433/it's", BookBackEnd::Postgres,
     "user='ann' dbname='it\\'s' host='db.example' port='5433'"},
};

TEST(BookLocation, TellsFilesFromServersAndPassesTheSettingsOn) {
    for (const LocationCase &c : kLocations) {
        const BookLocation location = ParseBookLocation(c.text);
        EXPECT_EQ(location.backEnd, c.backEnd) << c.text;
        EXPECT_EQ(location.text, c.text);
        EXPECT_EQ(ConnectOptionsText(location), c.options) << c.text;
    }
}

TEST(BookLocation, RefusesPasswordsAndWhatLibpqCannotRead) {
    const char *refused[] = {
        "postgresql://ann:secret@db.example/books",
        "host=db.example password=secret dbname=books",
        "postgresql://db.example/books?password=secret",
        "host='unterminated",
        "host=db.example dbname=a;b",
    };
    for (const char *text : refused)
        EXPECT_THROW(ParseBookLocation(text), EBookError) << text;
    try {
        ParseBookLocation("service=firm password=secret");
    } catch (const EBookError &error) {
        EXPECT_STREQ(error.what(),
                     "A book's connection string may not hold a password: give it in the password "
                     "file (~/.pgpass), the service file or PGPASSWORD");
    }
}

} // namespace
} // namespace fiscora
