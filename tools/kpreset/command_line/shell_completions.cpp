// The scripts ask the tool itself for what only it knows: the paths of a preset (`show --paths`). An
// option's values come from its declaration, where CLI11 writes a member check into the type name as
// "RULE:{a,b,c}".
#include "command_line/shell_completions.h"

#include <vector>

#include "command_line/command_docs.h"

namespace kpreset {
namespace {

std::string Words(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

std::vector<std::string> NamesOf(const CLI::Option& option) {
  std::vector<std::string> names;
  for (const auto& s : option.get_snames()) names.push_back("-" + s);
  for (const auto& l : option.get_lnames()) names.push_back("--" + l);
  return names;
}

std::vector<std::string> OptionNames(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* option : OptionsOf(command))
    if (!option->get_positional())
      for (const auto& name : NamesOf(*option)) names.push_back(name);
  return names;
}

std::vector<std::string> CommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* command : VisibleCommands(app)) names.push_back(command->get_name());
  return names;
}

// The values an option lists in its type name ("RULE:{a,b}"); none: it takes a file.
std::vector<std::string> ListedValues(const CLI::Option& option) {
  const std::string type = option.get_type_name();
  const std::size_t open = type.find('{');
  const std::size_t close = type.rfind('}');
  std::vector<std::string> values;
  if (open == std::string::npos || close == std::string::npos || close < open) return values;
  std::string value;
  for (const char c : type.substr(open + 1, close - open - 1)) {
    if (c == ',') {
      values.push_back(value);
      value.clear();
    } else {
      value += c;
    }
  }
  values.push_back(value);
  return values;
}

// `show --paths` lines cut after each path, as set reads them: a quoted path is one JSON string, a
// plain one ends at the first '=' outside brackets (EditAssignmentAt). Bytes, whatever the locale.
std::string PathWordsFunction(const std::string& name) {
  return "_" + name + "_path_words() {\n  LC_ALL=C awk " + R"awk('{
    n = length($0)
    if (substr($0, 1, 1) == "\"") {
      for (i = 2; i <= n && substr($0, i, 1) != "\""; i++) if (substr($0, i, 1) == "\\") i++
      print substr($0, 1, i + 1)
      next
    }
    depth = 0
    for (i = 1; i <= n; i++) {
      c = substr($0, i, 1)
      if (c == "[") depth++
      else if (c == "]" && depth > 0) depth--
      else if (c == "=" && depth == 0) break
    }
    print substr($0, 1, i)
  }')awk" +
         "\n}\n";
}

// ---- bash ---------------------------------------------------------------------------------------

// File names one per line, so that a name with spaces stays one word; the preset's PATH= words from
// the first file given where edits may follow, matched as plain text: compgen -W would expand what a
// preset holds (`$(...)` in a property's name). The file word's quoting is taken off by eval, which is
// never given a word that could expand or run anything.
std::string BashHelpers(const std::string& name) {
  return PathWordsFunction(name) + "_" + name +
         "_files() {\n"
         "  local IFS=$'\\n'\n"
         "  COMPREPLY+=($(compgen -f -- \"$1\"))\n"
         "}\n"
         "_" +
         name +
         "_paths() {\n"
         "  local file=$2 word\n"
         "  [[ $file == *[\\$\\`\\;\\|\\&\\<\\>\\(\\)]* ]] || eval \"file=$file\" 2>/dev/null\n"
         "  [[ -f $file ]] || return\n"
         "  while IFS= read -r word; do\n"
         "    [[ $word == \"$3\"* ]] && COMPREPLY+=(\"$word\")\n"
         "  done < <(\"$1\" show --paths \"$file\" 2>/dev/null | _" +
         name +
         "_path_words)\n"
         "  [[ ${#COMPREPLY[@]} -gt 0 ]] && compopt -o nospace 2>/dev/null\n"
         "  return 0\n"
         "}\n";
}

std::string BashCommandCase(const CLI::App& command, const std::string& name) {
  std::string text =
      "    " + command.get_name() + ")\n      options=\"" + Words(OptionNames(command)) + "\"\n";
  std::string values;
  for (const CLI::Option* option : OptionsOf(command)) {
    if (option->get_positional() || !TakesValue(*option)) continue;
    std::string names;
    for (const auto& n : NamesOf(*option)) names += (names.empty() ? "" : "|") + n;
    const auto listed = ListedValues(*option);
    values += "        " + names + ") " +
              (listed.empty() ? "_" + name + "_files \"$cur\""
                              : "COMPREPLY=($(compgen -W \"" + Words(listed) + "\" -- \"$cur\"))") +
              "; return ;;\n";
  }
  if (!values.empty()) text += "      case $prev in\n" + values + "      esac\n";
  if (TakesEdits(command)) text += "      edits=1\n";
  return text + "      ;;\n";
}

}  // namespace

std::string BashCompletion(const CLI::App& app) {
  const std::string name = app.get_name();
  std::string text =
      "# bash completion for " + name + ", generated by " + name + " from its command declarations\n";
  text += BashHelpers(name);
  text += "_" + name + "() {\n";
  text += "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n";
  text += "  local commands=\"" + Words(CommandNames(app)) + "\"\n";
  text += "  COMPREPLY=()\n";
  text += "  if [[ $COMP_CWORD -eq 1 ]]; then\n";
  text += "    COMPREPLY=($(compgen -W \"$commands " + Words(OptionNames(app)) + "\" -- \"$cur\"))\n";
  text += "    return\n  fi\n";
  text += "  local options=\"\" edits=0\n  case ${COMP_WORDS[1]} in\n";
  for (const CLI::App* command : VisibleCommands(app)) text += BashCommandCase(*command, name);
  text += "  esac\n";
  text += "  if [[ ${COMP_WORDS[1]} == help && $COMP_CWORD -eq 2 ]]; then\n";
  text += "    COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\"))\n";
  text += "  elif [[ $cur == -* ]]; then\n";
  text += "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n";
  text += "  else\n";
  text += "    if [[ $edits -eq 1 ]]; then\n";
  text += "      local i\n";
  text += "      for ((i = 2; i < COMP_CWORD; i++)); do\n";
  text += "        [[ ${COMP_WORDS[i]} == -* ]] && continue\n";
  text += "        _" + name + "_paths \"${COMP_WORDS[0]}\" \"${COMP_WORDS[i]}\" \"$cur\"\n";
  text += "        break\n";
  text += "      done\n";
  text += "    fi\n";
  text += "    _" + name + "_files \"$cur\"\n";
  text += "  fi\n}\n";
  text += "complete -o filenames -o bashdefault -F _" + name + " " + name + "\n";
  return text;
}

// ---- zsh ----------------------------------------------------------------------------------------

namespace {

// A text inside a zsh single-quoted _arguments field: brackets and colons would end its fields.
std::string ZshText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else if (c == '[' || c == ']' || c == ':') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

std::string ZshOption(const CLI::Option& option, const std::string& flag) {
  std::string field = " '" + flag + "[" + ZshText(option.get_description()) + "]";
  if (TakesValue(option)) {
    const auto listed = ListedValues(option);
    field += listed.empty() ? ":value:_files" : ":value:(" + Words(listed) + ")";
  }
  return field + "'";
}

// The PATH= words of the first file given, as `show --paths` lists them, beside file names.
std::string ZshEditsFunction(const std::string& name) {
  return PathWordsFunction(name) + "_" + name +
         "_edits() {\n"
         "  local word file\n"
         "  for word in ${words[3,CURRENT-1]}; do\n"
         "    [[ $word == -* ]] && continue\n"
         "    file=${(Q)word}\n"
         "    break\n"
         "  done\n"
         "  if [[ -n $file && -f $file ]]; then\n"
         "    local -a paths\n"
         "    paths=(${(f)\"$(\"$words[1]\" show --paths \"$file\" 2>/dev/null | _" +
         name +
         "_path_words)\"})\n"
         "    compadd -S '' -- $paths\n"
         "  fi\n"
         "  _files\n"
         "}\n";
}

}  // namespace

std::string ZshCompletion(const CLI::App& app) {
  const std::string name = app.get_name();
  std::string text = "#compdef " + name + "\n# zsh completion for " + name + ", generated by " + name +
                     " from its command declarations\n";
  text += ZshEditsFunction(name);
  text += "_" + name + "() {\n  local -a commands\n  commands=(\n";
  for (const CLI::App* command : VisibleCommands(app))
    text += "    '" + command->get_name() + ":" + ZshText(command->get_description()) + "'\n";
  text += "  )\n";
  text += "  if (( CURRENT == 2 )); then\n    _describe -t commands '" + name +
          " command' commands\n    return\n  fi\n";
  text += "  case $words[2] in\n";
  for (const CLI::App* command : VisibleCommands(app)) {
    text += "    " + command->get_name() + ")\n      _arguments -s";
    for (const CLI::Option* option : OptionsOf(*command)) {
      if (option->get_positional()) continue;
      for (const auto& flag : NamesOf(*option)) text += ZshOption(*option, flag);
    }
    if (command->get_name() == "help") {
      text += " '1:command:(" + Words(CommandNames(app)) + ")'";
    } else if (TakesEdits(*command)) {
      text += " '*:file or edit:_" + name + "_edits'";
    } else {
      text += " '*:file:_files'";
    }
    text += " ;;\n";
  }
  text += "  esac\n}\n_" + name + " \"$@\"\n";
  return text;
}

}  // namespace kpreset
