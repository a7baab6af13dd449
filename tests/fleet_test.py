#!/usr/bin/env python3
"""The outputs for a fleet, checked with the tools a fleet runs.

  fleet_test.py PROGRAM promtool x11|wayland|no-display
      promtool check metrics accepts --metrics (alone and with --require) on
      that kind of display; --summary fits a screen of 40 lines, --summary
      --json (which spells out the layers and configurations) 50 and follows
      data/summary.schema.json.
  fleet_test.py PROGRAM node-exporter SERVICE
      runs the service unit's commands as systemd would, into a temporary
      textfile folder (whole files of mode 0644, the facts beside a baseline
      that cannot be read, the last file kept by a run that writes none), starts prometheus-node-exporter on a free local port
      reading that folder, fetches /metrics over HTTP and checks talmiro's
      series against --json.
  fleet_test.py PROGRAM require SCHEMA
      --metrics --require: met 1 for a baseline this machine meets, 0 and
      the count of --require's lines for one it does not, the facts and the
      series of a baseline that cannot gate (unreadable, an unknown key);
      --require says in one line what a met baseline named; --require --json
      follows SCHEMA.
"""
import json
import os
import re
import shlex
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

NO_DISPLAY = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "XDG_SESSION_TYPE": None,
              "QT_QPA_PLATFORM": None}
KINDS = {"x11": {}, "wayland": {}, "no-display": NO_DISPLAY}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def environment(changes):
    env = dict(os.environ)
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def run(program, arguments, changes=None, **kwargs):
    return subprocess.run([program] + arguments, env=environment(changes or {}),
                          capture_output=True, text=True, timeout=60, **kwargs)


# A sample line of the exposition format: name, labels, value.
SAMPLE = re.compile(r'^([a-zA-Z_:][a-zA-Z0-9_:]*)(?:\{(.*)\})? (\S+)$')
LABEL = re.compile(r'([a-zA-Z_][a-zA-Z0-9_]*)="((?:[^"\\]|\\.)*)"')


def samples(text):
    """{(name, frozenset of labels): value} of every sample line; label values
    are compared as written (none of talmiro's needs unescaping here)."""
    found = {}
    for line in text.splitlines():
        if not line or line.startswith("#"):
            continue
        match = SAMPLE.match(line)
        if not match:
            raise ValueError("not a sample line: " + line)
        # An empty label value is no label, as Prometheus reads it (node_exporter
        # writes every label of a family on each of its series).
        labels = frozenset((name, text) for name, text in LABEL.findall(match.group(2) or "")
                           if text)
        found[(match.group(1), labels)] = float(match.group(3))
    return found


def value(series, name, **labels):
    return series.get((name, frozenset(labels.items())))


def promtool(program, kind):
    changes = KINDS[kind]
    facts = run(program, ["--json"], changes)
    check(facts.returncode == 0, "--json: " + facts.stderr)
    with tempfile.TemporaryDirectory() as work:
        baseline = os.path.join(work, "baseline.json")
        with open(baseline, "w", encoding="utf-8") as f:
            f.write(facts.stdout)
        for arguments in (["--metrics"], ["--metrics", "--require", baseline]):
            result = run(program, arguments, changes)
            check(result.returncode == 0, "%s: status %d, %s" % (arguments, result.returncode,
                                                                 result.stderr))
            lint = subprocess.run(["promtool", "check", "metrics"], input=result.stdout,
                                  capture_output=True, text=True, timeout=60)
            check(lint.returncode == 0 and not lint.stdout.strip() and not lint.stderr.strip(),
                  "promtool check metrics on %s: %s%s" % (arguments, lint.stdout, lint.stderr))
            series = samples(result.stdout)
            check(value(series, "talmiro_collection_success") == 1, "collection_success not 1")
            check(abs(value(series, "talmiro_collection_timestamp_seconds") - time.time()) < 120,
                  "collection time is not now")
    for arguments, most in ((["--summary"], 40), (["--summary", "--json"], 50)):
        result = run(program, arguments, changes)
        lines = result.stdout.splitlines()
        check(result.returncode == 0 and 10 < len(lines) <= most,
              "%s: status %d, %d lines" % (arguments, result.returncode, len(lines)))
        check(max(map(len, lines)) <= 100, "%s: a line wider than 100 columns" % arguments)
    if kind == "no-display":
        # No driver to load: no context, and the series say so.
        failed = run(program, ["--metrics"], dict(changes, LIBGL_DRIVERS_PATH="/nonexistent"))
        series = samples(failed.stdout)
        check(failed.returncode == 1 and len(failed.stderr.splitlines()) >= 1,
              "--metrics without a driver: status %d" % failed.returncode)
        check(set(name for name, _ in series) == {"talmiro_build_info",
                                                  "talmiro_collection_success",
                                                  "talmiro_collection_timestamp_seconds"}
              and value(series, "talmiro_collection_success") == 0,
              "--metrics without a driver: %s" % failed.stdout)
        lint = subprocess.run(["promtool", "check", "metrics"], input=failed.stdout,
                              capture_output=True, text=True, timeout=60)
        check(lint.returncode == 0, "promtool on the failure's series: " + lint.stdout)
    summary = json.loads(run(program, ["--summary", "--json"], changes).stdout)
    import jsonschema
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data",
                           "summary.schema.json"), encoding="utf-8") as f:
        errors = [e.message for e in
                  jsonschema.Draft202012Validator(json.load(f)).iter_errors(summary)]
    check(not errors, "--summary --json breaks data/summary.schema.json: %s" % errors[:3])
    whole = json.loads(facts.stdout)
    for key in ("platform", "vendor", "renderer", "accelerated"):
        check(summary[key] == whole[key], "--summary --json's %s differs from --json's" % key)
    # The layers under the same keys as in --json, and the configurations
    # counted from the table they were chosen from.
    if whole["glx"] is None:
        check(summary["glx"] is None, "--summary --json tells a GLX layer --json does not")
    else:
        for key in ("direct_rendering", "version"):
            check(summary["glx"][key] == whole["glx"][key],
                  "--summary --json's glx.%s differs from --json's" % key)
    for name, platform in (summary["egl"] or {}).get("platforms", {}).items():
        check(platform["version"] == whole["egl"]["platforms"][name]["version"],
              "--summary --json's EGL %s version differs from --json's" % name)
    configs = summary["configs"]
    table = whole
    for part in configs["table"].split("."):
        table = table[part]
    check(configs["count"] == len(table), "--summary --json counts %d configurations, --json "
          "has %d" % (configs["count"], len(table)))
    check(configs["multisampled"] == sum(1 for c in table if c["samples"] > 1)
          and configs["srgb"] == sum(1 for c in table if c.get("srgb"))
          and configs["ten_bit"] == sum(1 for c in table if c["red"] == 10)
          and configs["float"] == sum(1 for c in table if c.get("float")),
          "--summary --json's configuration counts differ from --json's table: %s" % configs)
    chosen = [c for c in table if c["id"] == whole["framebuffer"].get("config_id")]
    check(len(chosen) == 1 and configs["chosen"]["id"] == chosen[0]["id"]
          and configs["chosen"]["samples"] == chosen[0]["samples"],
          "--summary --json's chosen configuration is not --json's: %s" % configs["chosen"])
    check(summary["profiles"]["compatibility"]["extension_count"] == len(whole["extensions"]),
          "--summary --json's extension count differs from --json's")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Service:
    """The service unit's commands run as systemd runs them, into temporary
    folders: %t the runtime root, $NAME the words of the variable, the
    package's program and the collector's folder replaced by the test's, and
    ExecStartPost run only where ExecStart ended with status 0 or has its
    failure left aside ("-")."""

    TEXTFILE_DIRECTORY = "/var/lib/prometheus/node-exporter"

    def __init__(self, unit, program, work):
        self.program = os.path.abspath(program)
        self.runtime_root = os.path.join(work, "run")
        self.textfiles = os.path.join(work, "textfiles")
        os.mkdir(self.runtime_root)
        os.mkdir(self.textfiles)
        self.settings = {}
        self.commands = []
        with open(unit, encoding="utf-8") as f:
            for line in f:
                match = re.match(r"^(\w+)=(.*)$", line.rstrip("\n"))
                if not match:
                    continue
                key, setting = match.groups()
                if key in ("ExecStart", "ExecStartPost"):
                    prefix = re.match(r"[-+!@:]*", setting).group(0)
                    self.commands.append((key, prefix, setting[len(prefix):]))
                else:
                    self.settings[key] = setting

    def words(self, command, options):
        words = []
        for word in shlex.split(command.replace("%t", self.runtime_root)):
            if word == "$TALMIRO_OPTIONS":
                words += shlex.split(options)
                continue
            word = word.replace("$$", "$").replace(self.TEXTFILE_DIRECTORY, self.textfiles)
            words.append(self.program if word == "/usr/bin/talmiro" else word)
        return words

    def start(self, options=""):
        """One run, as a oneshot service's start: whether it succeeded."""
        runtime = os.path.join(self.runtime_root, self.settings["RuntimeDirectory"])
        os.mkdir(runtime, 0o700)
        env = environment(dict(NO_DISPLAY, RUNTIME_DIRECTORY=runtime, XDG_RUNTIME_DIR=runtime))
        try:
            for key, prefix, command in self.commands:
                result = subprocess.run(self.words(command, options), env=env,
                                        capture_output=True, text=True, timeout=60)
                if result.returncode != 0 and "-" not in prefix:
                    return False
            return True
        finally:
            shutil.rmtree(runtime)  # a oneshot's runtime folder goes when it ends

    def published(self):
        path = os.path.join(self.textfiles, "talmiro.prom")
        with open(path, encoding="utf-8") as f:
            return f.read(), os.stat(path).st_mode & 0o777


def service_runs(program, unit):
    """The service's runs that must publish a file, and the one that must
    keep the last one."""
    with tempfile.TemporaryDirectory() as work:
        service = Service(unit, program, work)
        check(service.start(), "the service's run failed")
        check(sorted(os.listdir(service.textfiles)) == ["talmiro.prom"],
              "the textfile folder holds %s" % os.listdir(service.textfiles))
        text, mode = service.published()
        check(mode == 0o644, "talmiro.prom has mode %o" % mode)
        check(value(samples(text), "talmiro_collection_success") == 1, "not published whole")
        # A baseline that cannot be read: the facts are published all the same.
        missing = os.path.join(work, "missing.json")
        check(service.start("--require " + missing), "the run with a missing baseline failed")
        series = samples(service.published()[0])
        check(value(series, "talmiro_baseline_usable", baseline=missing) == 0
              and value(series, "talmiro_collection_success") == 1,
              "a missing baseline's run did not publish the facts beside its trouble")
        # A run that writes nothing (wrong use) fails and keeps the last file.
        before = service.published()
        check(not service.start("--no-such-option"), "a run that wrote nothing succeeded")
        check(service.published() == before and
              sorted(os.listdir(service.textfiles)) == ["talmiro.prom"],
              "a run that wrote nothing changed the textfile folder: %s"
              % os.listdir(service.textfiles))


def node_exporter(program, unit):
    service_runs(program, unit)
    facts = json.loads(run(program, ["--json", "--platform", "surfaceless"]).stdout)
    with tempfile.TemporaryDirectory() as work:
        service = Service(unit, program, work)
        check(service.start(), "the service's run failed")
        textfiles = service.textfiles
        port = free_port()
        exporter = subprocess.Popen(
            ["prometheus-node-exporter", "--web.listen-address=127.0.0.1:%d" % port,
             "--collector.disable-defaults", "--collector.textfile",
             "--collector.textfile.directory=" + textfiles],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            text = None
            for _ in range(100):
                try:
                    with urllib.request.urlopen("http://127.0.0.1:%d/metrics" % port,
                                                timeout=5) as response:
                        text = response.read().decode("utf-8")
                    break
                except OSError:
                    time.sleep(0.1)
        finally:
            exporter.terminate()
            exporter.wait(timeout=20)
        check(text is not None, "node exporter did not answer on port %d" % port)
        if text is None:
            return
        series = samples(text)
        check(value(series, "node_textfile_scrape_error") == 0,
              "node exporter could not read talmiro.prom")
        check(value(series, "talmiro_collection_success") == 1, "collection_success not 1")
        check(value(series, "talmiro_accelerated") == (1 if facts["accelerated"] else 0)
              if facts["accelerated"] is not None else
              value(series, "talmiro_accelerated") is None, "accelerated differs from --json")
        check(value(series, "talmiro_profile_extensions", profile="compatibility")
              == len(facts["extensions"]), "extension count differs from --json")
        for key, limit in facts["limits"].items():
            if isinstance(limit, list):
                continue
            # Prometheus holds float64: a 64-bit limit arrives rounded as a double does.
            check(value(series, "talmiro_limit", profile="compatibility", limit=key) == float(limit),
                  "limit %s differs from --json's %s" % (key, limit))
        check(value(series, "talmiro_limit", profile="compatibility", limit="line_width_range",
                    bound="max") == facts["limits"]["line_width_range"][1],
              "line_width_range's largest differs from --json")
        core = facts["profiles"]["core"]
        check(value(series, "talmiro_profile_available", profile="core") == (core is not None),
              "core profile's availability differs from --json")
        info = [labels for (name, labels) in series if name == "talmiro_info"]
        check(len(info) == 1 and ("renderer", facts["renderer"]) in info[0],
              "talmiro_info's renderer differs from --json")


def require(program, schema_path):
    import jsonschema
    with open(schema_path, encoding="utf-8") as f:
        validator = jsonschema.Draft202012Validator(json.load(f))
    override = {"MESA_EXTENSION_OVERRIDE": "-GL_ARB_compute_shader"}
    with tempfile.TemporaryDirectory() as work:
        baseline = os.path.join(work, "baseline.json")
        with open(baseline, "w", encoding="utf-8") as f:
            f.write(run(program, ["--json"]).stdout)
        for changes, met in (({}, 1), (override, 0)):
            gate = run(program, ["--require", baseline], changes)
            lines = gate.stdout.splitlines()
            shortfalls = 0 if met else len(lines)
            check(gate.returncode == 1 - met, "--require %s: status %d" % (changes, gate.returncode))
            if met:
                check(len(lines) == 1 and re.fullmatch(
                    re.escape(baseline) + r" is met on .+ by .+, OpenGL .+: [1-9]\d* extensions, "
                    r"[1-9]\d* limits(, [1-9]\d* versions and [1-9]\d* configurations| and "
                    r"[1-9]\d* versions) checked", lines[0]) is not None,
                      "a met baseline says: %s" % gate.stdout)
            verdict = run(program, ["--require", baseline, "--json"], changes)
            check(verdict.returncode == 1 - met, "--require --json: status %d" % verdict.returncode)
            document = json.loads(verdict.stdout)
            check(not list(validator.iter_errors(document)), "--require --json breaks the schema")
            check(document["met"] == bool(met) and
                  [entry["message"] for entry in document["shortfalls"]] == lines[:shortfalls],
                  "--require --json's verdict differs from --require's lines")
            missing = [entry for entry in document["shortfalls"]
                       if entry["reason"] == "extension_missing"]
            check(met or {"key": "extensions", "found": None, "needed": "GL_ARB_compute_shader",
                          "reason": "extension_missing",
                          "message": "extension GL_ARB_compute_shader is missing"} in missing,
                  "--require --json names no missing GL_ARB_compute_shader: %s" % missing)
            result = run(program, ["--metrics", "--require", baseline], changes)
            check(result.returncode == 1 - met, "--metrics --require %s: status %d, %s"
                  % (changes, result.returncode, result.stderr))
            series = samples(result.stdout)
            check(value(series, "talmiro_baseline_met", baseline=baseline) == met,
                  "%s: baseline_met not %d" % (changes, met))
            check(value(series, "talmiro_baseline_shortfalls", baseline=baseline) == shortfalls,
                  "%s: baseline_shortfalls not %d" % (changes, shortfalls))
            check(met or shortfalls > 0, "the override left nothing short")
        # A baseline that cannot gate (unreadable, or naming a key this version
        # does not know) keeps the facts from no one: they are published, the
        # baseline's trouble beside them, and the status says it.
        broken = os.path.join(work, "broken.json")
        with open(broken, "w", encoding="utf-8") as f:
            f.write('{"schema_version": 2, "extensions": [')
        unknown = os.path.join(work, "unknown.json")
        with open(unknown, "w", encoding="utf-8") as f:
            f.write('{"extension": ["GL_ARB_compute_shader"]}')
        for unreadable in (broken, os.path.join(work, "missing.json"), unknown):
            result = run(program, ["--metrics", "--require", unreadable])
            series = samples(result.stdout)
            check(result.returncode == 2 and len(result.stderr.splitlines()) == 1,
                  "--metrics --require %s: status %d, %s" % (unreadable, result.returncode,
                                                            result.stderr))
            check(value(series, "talmiro_collection_success") == 1
                  and value(series, "talmiro_baseline_usable", baseline=unreadable) == 0
                  and not any(name in ("talmiro_baseline_met", "talmiro_baseline_shortfalls")
                              for name, _ in series),
                  "--metrics --require %s: %s" % (unreadable, result.stdout[-400:]))
            check(value(series, "talmiro_profile_available", profile="compatibility") == 1,
                  "--metrics --require %s left the facts out" % unreadable)


def main():
    program, what = sys.argv[1:3]
    if what == "promtool":
        promtool(program, sys.argv[3])
    elif what == "node-exporter":
        node_exporter(program, sys.argv[3])
    else:
        require(program, sys.argv[3])
    if failures:
        sys.exit(1)
    print("fleet %s: passed" % " ".join(sys.argv[2:]))


if __name__ == "__main__":
    main()
