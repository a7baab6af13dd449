#!/usr/bin/env python3
"""Writes the documentation of talmiro's JSON Schemas as Markdown: for each
schema its title and description, then every key by its JSON path with its
type and the schema's description of it. A definition that several keys
share (the limits) is listed once, under its own heading.

Usage: schema_doc.py OUTPUT.md SCHEMA.json..."""
import json
import os
import sys


def kind(node):
    if "const" in node:
        return json.dumps(node["const"])
    if "enum" in node:
        return " | ".join(json.dumps(v) for v in node["enum"])
    kinds = node.get("type")
    if isinstance(kinds, list):
        return " or ".join(kinds)
    return kinds or ""


def branches(node):
    """The alternatives of oneOf/anyOf, or the node alone."""
    return node.get("oneOf") or node.get("anyOf") or [node]


class Writer:
    def __init__(self, schema):
        self.schema = schema
        self.defs = schema.get("$defs", {})
        self.shared = set()  # definitions written under their own heading
        self.lines = []

    def resolve(self, node):
        ref = node.get("$ref", "")
        if ref.startswith("#/$defs/"):
            name = ref[len("#/$defs/"):]
            merged = {**self.defs[name], **{k: v for k, v in node.items() if k != "$ref"}}
            merged["properties"] = {**self.defs[name].get("properties", {}),
                                    **node.get("properties", {})}
            return name, merged
        return None, node

    def key(self, path, node):
        name, node = self.resolve(node)
        types = []
        description = node.get("description", "")
        objects = []
        for branch in branches(node):
            branch_name, branch = self.resolve(branch)
            name = name or branch_name
            description = description or branch.get("description", "")
            types.append(kind(branch) or ("object" if "properties" in branch else ""))
            if "properties" in branch:
                objects.append(branch)
            items = branch.get("items")
            if isinstance(items, dict) and "properties" in self.resolve(items)[1]:
                objects.append(self.resolve(items)[1])
                path += "[]"
        shown = " or ".join(t for t in types if t) or "any"
        if name and name in self.defs and "properties" in self.defs[name] and len(self.defs[name]["properties"]) > 12:
            self.shared.add(name)
            self.lines.append(f"- `{path}` ({shown}, see *{name}* below): {description}".rstrip())
            return
        self.lines.append(f"- `{path}` ({shown}): {description}".rstrip(": "))
        for obj in objects:
            self.properties(path + ".", obj)

    def properties(self, prefix, node):
        for name, child in node.get("properties", {}).items():
            self.key(prefix + name, child)

    def write(self, file_name):
        self.lines += [f"## {self.schema.get('title', file_name)} (`{file_name}`)", "",
                       self.schema.get("description", ""), ""]
        self.properties("", self.schema)
        for name in sorted(self.shared):
            self.lines += ["", f"### {name}", "", self.defs[name].get("description", ""), ""]
            self.properties("", self.defs[name])
        self.lines.append("")
        return self.lines


def main():
    output, schemas = sys.argv[1], sys.argv[2:]
    lines = ["# The JSON Schemas of talmiro", "",
             "Installed in `share/talmiro/`. Within a `schema_version`, keys are only added;",
             "a key renamed or removed, or one whose meaning changes, raises the version.", ""]
    for path in schemas:
        with open(path, encoding="utf-8") as f:
            lines += Writer(json.load(f)).write(os.path.basename(path))
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
