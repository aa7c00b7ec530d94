// SPDX-License-Identifier: AGPL-3.0-or-later
// Reading the command line: CLI11 tells options, their values and files
// apart; the option table says what each option means and which values it
// takes. The error lines are the program's own, in the order the faults
// stand on the line.
#include "app/cli/cli_options.h"

#include "app/cli/cli_option_checks.h"
#include "app/cli/cli_option_table.h"

#include <CLI/CLI.hpp>

#include <stdexcept>

namespace {

// A command line refused, with the line that says why.
struct TCli_Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// CLI11 reads "--name=" as "--name" with the next argument for its value,
// and hands a flag the text after its "=" as a value it accepts; the
// command line has always refused both. A mark after the "=" of every
// "--name=..." keeps these apart from the bare spellings, and comes off
// again before a value or a file is read. An argument that starts with the
// mark gets one more, so that taking marks off gives back what was written.
constexpr char Mark = '\x1f';

std::string Marked(std::string arg)
{
    const std::size_t eq = arg.find('=');
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos)
        arg.insert(eq + 1, 1, Mark);
    else if (!arg.empty() && arg[0] == Mark)
        arg.insert(0, 1, Mark);
    return arg;
}

// A whole argument, or the text after an option's "=", as written.
std::string Unmarked(std::string text)
{
    const std::size_t eq = text.find('=');
    if (!text.empty() && text[0] == Mark)
        text.erase(0, 1);
    else if (text.rfind("--", 0) == 0 && eq != std::string::npos)
        text.erase(eq + 1, 1);
    return text;
}

// Where an option may stand, any such argument is one.
bool Looks_Like_Option(const std::string& text) { return text.size() > 1 && text[0] == '-'; }

// An argument CLI11 did not take for one of the table's long names.
// One-letter spellings are not given to CLI11, which would read "-hv" as
// "-h -v": they are looked up here, whole (they are all flags).
const TCli_Option_Row& Left_Over_Option(const std::string& text)
{
    const std::size_t eq = text.find('=');
    const std::string name = text.substr(0, eq);
    const TCli_Option_Row* row = Cli_Option_Named(name);
    if (!row || row->Short != name)
        throw TCli_Refusal("unknown option: " + name + " (see --help)");
    if (eq != std::string::npos)
        throw TCli_Refusal("option " + name + " takes no value");
    return *row;
}

const TCli_Option_Row& Files_Row()
{
    for (const TCli_Option_Row& row : Cli_Option_Table())
        if (row.Is_Files())
            return row;
    throw std::logic_error("the option table has no row for the files");
}

// One reading of a command line into opts.
class TCli_Reading {
public:
    explicit TCli_Reading(TCli_Options& opts);
    void Read(const std::vector<std::string>& args);

private:
    void Add(const TCli_Option_Row& row);
    void Take(const TCli_Option_Row& row, const CLI::results_t& results);
    void Refuse_Left_Overs_So_Far() const;
    void Take_Left_Overs();

    CLI::App App_;
    TCli_Options& Opts_;
};

TCli_Reading::TCli_Reading(TCli_Options& opts) : Opts_(opts)
{
    // --help is a row like any other; files and unknown names are left over
    // for the table to read.
    App_.set_help_flag();
    App_.allow_extras();
    for (const TCli_Option_Row& row : Cli_Option_Table())
        if (!row.Is_Files())
            Add(row);
}

// Each option is taken as soon as CLI11 meets it, so that the first fault
// on the line is the one reported and repeated options add up as given.
void TCli_Reading::Add(const TCli_Option_Row& row)
{
    CLI::Option* opt = App_.add_option(row.Name, [this, &row](const CLI::results_t& results) {
        Take(row, results);
        return true;
    });
    opt->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)->trigger_on_parse();
    if (row.Is_Flag())
        opt->expected(0);
}

void TCli_Reading::Take(const TCli_Option_Row& row, const CLI::results_t& results)
{
    Refuse_Left_Overs_So_Far();
    const std::string raw = results.empty() ? std::string() : results.back();
    // A bare flag comes with CLI11's own "true"; a value after "=" is marked.
    if (row.Is_Flag() && !raw.empty() && raw[0] == Mark)
        throw TCli_Refusal("option " + row.Name + " takes no value");
    const std::string value = Unmarked(raw);
    if (!row.Apply(Opts_, value))
        throw TCli_Refusal("bad value for " + row.Name + ": \"" + value + "\" (expected " + row.What + ")");
    if (!row.Run_Wide)
        Opts_.File_Args.push_back(row.Is_Flag() ? row.Name : row.Name + "=" + value);
}

// CLI11 leaves over, in order: files, the "--" after which all are files,
// and what looks like an option but is none of the long names it knows.
void TCli_Reading::Refuse_Left_Overs_So_Far() const
{
    for (const std::string& raw : App_.remaining()) {
        if (raw == "--")
            return;
        if (const std::string text = Unmarked(raw); Looks_Like_Option(text))
            Left_Over_Option(text);
    }
}

void TCli_Reading::Take_Left_Overs()
{
    bool options_ended = false;
    for (const std::string& raw : App_.remaining()) {
        if (!options_ended && raw == "--") {
            options_ended = true;
            continue;
        }
        const std::string text = Unmarked(raw);
        if (options_ended || !Looks_Like_Option(text)) {
            Files_Row().Apply(Opts_, text);
            continue;
        }
        const TCli_Option_Row& flag = Left_Over_Option(text);
        flag.Apply(Opts_, "");
        if (!flag.Run_Wide)
            Opts_.File_Args.push_back(text);
    }
}

void TCli_Reading::Read(const std::vector<std::string>& args)
{
    // CLI11 reads a list given back to front.
    std::vector<std::string> reversed;
    for (auto a = args.rbegin(); a != args.rend(); ++a)
        reversed.push_back(Marked(*a));
    try {
        App_.parse(reversed);
    } catch (const CLI::ArgumentMismatch&) {
        // An option takes whatever follows it as its value: only the last
        // argument can lack one.
        Refuse_Left_Overs_So_Far();
        if (const TCli_Option_Row* row = args.empty() ? nullptr : Cli_Option_Named(args.back()))
            throw TCli_Refusal("option " + row->Name + " needs " + row->What);
        throw;
    }
    Take_Left_Overs();
}

}  // namespace

bool Parse_Cli_Args(const std::vector<std::string>& args, TCli_Options& opts, std::string& error)
{
    opts = TCli_Options{};
    error.clear();
    try {
        TCli_Reading(opts).Read(args);
    } catch (const TCli_Refusal& refusal) {
        error = refusal.what();
        return false;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    if (!opts.Files.empty())
        opts.File = opts.Files.front();
    return opts.Help || Check_Cli_Combinations(opts, error);
}
