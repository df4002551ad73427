#pragma once
// The two engines the program keeps its data in: the embedded file and the
// database server.
enum class Engine { SQLite,
                    PostgreSQL };
