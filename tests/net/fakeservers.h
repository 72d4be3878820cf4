#pragma once
// A POP3 and an SMTP server for the scripted socket layer, answering as Dovecot and Postfix
// answer on these machines; tests change single replies or drop the connection at a command.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "net/scriptedsocketlayer.h"

/// Splits what a client sends into command lines (without CR LF).
class TLineReader {
 public:
  template <typename Fn>
  void Feed(const std::string& data, Fn onLine) {
    buffer += data;
    std::size_t end;
    while ((end = buffer.find("\r\n")) != std::string::npos) {
      const std::string line = buffer.substr(0, end);
      buffer.erase(0, end + 2);
      onLine(line);
    }
  }
  std::string buffer;
};

/// Behaviour a test gives a server at one command word ("RETR", "DATA", "." for the end of data).
struct TServerHook {
  /// Replaces the reply; empty keeps the server's own.
  std::string reply;
  /// The server closes the connection instead of replying (after taking the command; at "."
  /// the message is queued already, so only the reply is lost).
  bool drop = false;
  /// The server takes the command and says nothing.
  bool silent = false;
  /// Runs before the reply.
  std::function<void()> before;
};

class TFakePop {
 public:
  std::vector<std::string> mailbox;  ///< message texts with CR LF lines
  std::string password = "secret";
  std::vector<std::string> commands;
  std::map<std::string, TServerHook> hooks;
  int socket = 0;

  void Attach(TScriptedSocketLayer& net, int s) {
    socket = s;
    reader = TLineReader();
    marked.clear();
    net.ServerSends(s, "+OK Dovecot (Debian) ready.\r\n");
  }

  void Receive(TScriptedSocketLayer& net, const std::string& data) {
    reader.Feed(data, [&](const std::string& line) { Command(net, line); });
  }

 private:
  void Command(TScriptedSocketLayer& net, const std::string& line) {
    commands.push_back(line);
    const std::string word = line.substr(0, line.find(' '));
    const std::string argument = line.size() > word.size() ? line.substr(word.size() + 1) : "";
    std::string reply = Reply(word, argument);
    bool close = word == "QUIT";
    if (auto hook = hooks.find(word); hook != hooks.end()) {
      if (hook->second.before) hook->second.before();
      if (!hook->second.reply.empty()) reply = hook->second.reply;
      if (hook->second.drop) {
        net.ServerCloses(socket);
        return;
      }
      if (hook->second.silent) return;
    }
    if (close && reply[0] == '+') Commit();
    net.ServerSends(socket, reply);
    if (close) net.ServerCloses(socket);
  }

  std::string Reply(const std::string& word, const std::string& argument) {
    if (word == "USER") return "+OK\r\n";
    if (word == "PASS") return argument == password ? "+OK Logged in.\r\n" : "-ERR [AUTH] Authentication failed.\r\n";
    if (word == "STAT") return "+OK " + std::to_string(mailbox.size()) + " 1000\r\n";
    if (word == "RETR" || word == "DELE") {
      const int n = std::atoi(argument.c_str());
      if (n < 1 || n > static_cast<int>(mailbox.size()))
        return "-ERR There's no message " + argument + ".\r\n";
      if (word == "DELE") {
        marked.insert(n);
        return "+OK Marked to be deleted.\r\n";
      }
      return "+OK 1000 octets\r\n" + Stuffed(mailbox[n - 1]) + ".\r\n";
    }
    if (word == "QUIT") return marked.empty() ? "+OK Logging out.\r\n" : "+OK Logging out, messages deleted.\r\n";
    return "-ERR Unknown command.\r\n";
  }

  static std::string Stuffed(const std::string& text) {
    std::string out;
    bool lineStart = true;
    for (char c : text) {
      if (lineStart && c == '.') out += '.';
      out += c;
      lineStart = c == '\n';
    }
    return out;
  }

  void Commit() {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < mailbox.size(); ++i)
      if (!marked.count(static_cast<int>(i + 1))) kept.push_back(mailbox[i]);
    mailbox = kept;
    marked.clear();
  }

  TLineReader reader;
  std::set<int> marked;
};

class TFakeSmtp {
 public:
  std::string greeting = "220 localhost ESMTP Postfix (Debian/GNU)\r\n";
  std::set<std::string> mailboxes;  ///< addresses RCPT TO accepts
  std::vector<std::string> commands;
  std::vector<std::string> accepted;  ///< the data of every message it queued
  std::map<std::string, TServerHook> hooks;
  int socket = 0;

  void Attach(TScriptedSocketLayer& net, int s) {
    socket = s;
    reader = TLineReader();
    inData = false;
    data.clear();
    net.ServerSends(s, greeting);
  }

  void Receive(TScriptedSocketLayer& net, const std::string& text) {
    if (!inData) {
      reader.Feed(text, [&](const std::string& line) { Command(net, line); });
      return;
    }
    data += text;
    EndOfData(net);
  }

 private:
  void Command(TScriptedSocketLayer& net, const std::string& line) {
    if (inData) {
      // Lines that came in the same send as DATA belong to the message.
      data += line + "\r\n";
      EndOfData(net);
      return;
    }
    commands.push_back(line);
    const std::string word = line.substr(0, line.find(' '));
    std::string reply = Reply(word, line);
    if (Answer(net, word, reply) && word == "DATA" && reply[0] == '3') {
      inData = true;
      data = reader.buffer;
      reader.buffer.clear();
      EndOfData(net);
    }
  }

  void EndOfData(TScriptedSocketLayer& net) {
    const std::size_t end = data.find("\r\n.\r\n");
    if (end == std::string::npos) return;
    const std::string message = data.substr(0, end + 2);
    const std::string rest = data.substr(end + 5);
    inData = false;
    data.clear();
    std::string reply = "250 2.0.0 Ok: queued as 27EA9A727B1\r\n";
    commands.push_back(".");
    // The message is queued when its last line is in, whatever becomes of the reply.
    accepted.push_back(message);
    Answer(net, ".", reply);
    if (!rest.empty()) Receive(net, rest);
  }

  /// Sends `reply` (or the hook's); false when the connection was dropped instead.
  bool Answer(TScriptedSocketLayer& net, const std::string& word, std::string& reply) {
    if (auto hook = hooks.find(word); hook != hooks.end()) {
      if (hook->second.before) hook->second.before();
      if (!hook->second.reply.empty()) reply = hook->second.reply;
      if (hook->second.drop) {
        net.ServerCloses(socket);
        return false;
      }
      if (hook->second.silent) return false;
    }
    net.ServerSends(socket, reply);
    if (word == "QUIT") net.ServerCloses(socket);
    return true;
  }

  std::string Reply(const std::string& word, const std::string& line) {
    if (word == "HELO") return line.size() > 5 ? "250 localhost\r\n" : "501 Syntax: HELO hostname\r\n";
    if (word == "MAIL") return "250 2.1.0 Ok\r\n";
    if (word == "RCPT") {
      const std::size_t open = line.find('<');
      const std::string address = line.substr(open + 1, line.find('>') - open - 1);
      return mailboxes.count(address) ? "250 2.1.5 Ok\r\n" : "550 5.1.1 <" + address + ">: Recipient address rejected\r\n";
    }
    if (word == "DATA") return "354 End data with <CR><LF>.<CR><LF>\r\n";
    if (word == "STARTTLS") return "220 2.0.0 Ready to start TLS\r\n";
    if (word == "QUIT") return "221 2.0.0 Bye\r\n";
    return "502 5.5.2 Error: command not recognized\r\n";
  }

  TLineReader reader;
  bool inData = false;
  std::string data;
};

/// Connections to `popAddress` reach `pop`, all others `smtp`.
inline void ServeBoth(TScriptedSocketLayer& net, TFakePop& pop, TFakeSmtp& smtp, std::uint32_t popAddress) {
  net.OnConnect([&net, &pop, &smtp, popAddress](int s, std::uint32_t address, int) {
    if (address == popAddress) pop.Attach(net, s);
    else smtp.Attach(net, s);
  });
  net.OnSend([&net, &pop, &smtp](int s, const std::string& data) {
    if (s == pop.socket) pop.Receive(net, data);
    else smtp.Receive(net, data);
  });
}
