#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_zip_members (zip archives) here and of
fuzz_docx_text in ../docx_seeds (first byte 0: the rest is a document part;
first byte 1: the rest is a DOCX file)."""
import io
import os
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
docx_dir = os.path.join(os.path.dirname(here), 'docx_seeds')


def put(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def zip_bytes(members, comment=b''):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, 'w') as z:
        for name, data, method in members:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 2, 3, 4, 6))
            info.compress_type = method
            z.writestr(info, data)
        z.comment = comment
    return buf.getvalue()


S, D = zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED
put(here, 'mixed.zip', zip_bytes([
    ('folder/', b'', S),
    ('folder/stored.txt', b'stored member\r\n', S),
    ('folder/deflated.txt', b'deflated member ' * 40, D),
    ('back\\slash.txt', b'a name with a backslash', S),
    ('empty.txt', b'', D),
], comment=b'batch archive'))
put(here, 'one_deflated.zip', zip_bytes([('a.txt', bytes(range(256)) * 4, D)]))
put(here, 'utf8_name.zip', zip_bytes([('caf\u00e9/\u03b2.txt', 'b\u00e9ta'.encode(), S)]))
put(here, 'empty.zip', zip_bytes([]))

document = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
    'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006"><w:body>'
    '<w:p><w:r><w:t>Hello</w:t></w:r><w:r><w:tab/><w:t xml:space="preserve"> world &amp; &#x3B2;</w:t></w:r></w:p>'
    '<w:p/><w:p w:rsidR="00A1"><w:r><w:t>line</w:t><w:br/><w:t>break&#233;</w:t><w:cr/></w:r></w:p>'
    '<w:p><mc:AlternateContent><mc:Choice Requires="wps"><w:r><w:t>choice</w:t></w:r></mc:Choice>'
    '<mc:Fallback><w:r><w:t>fallback</w:t></w:r></mc:Fallback></mc:AlternateContent></w:p>'
    '</w:body></w:document>').encode()
rels = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" '
    'Target="/word/main.xml"/></Relationships>').encode()
types = (
    '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Override PartName="/word/main.xml" ContentType="application/vnd.openxmlformats-officedocument.'
    'wordprocessingml.document.main+xml"/></Types>').encode()

put(docx_dir, 'part_document', b'\x00' + document)
put(docx_dir, 'part_entities', b'\x00<w:p><w:r><w:t>&lt;&gt;&quot;&apos;&#65;&#x1F600;&#xD800;&bogus;&</w:t></w:r></w:p>')
put(docx_dir, 'part_unclosed', b'\x00<w:p><w:t>open<w:p ><w:t/><w:tab><w:p')
put(docx_dir, 'part_alternate', b'\x00<mc:AlternateContent><mc:Fallback><w:p><w:t>x</w:t></w:p>'
    b'</mc:Fallback></mc:AlternateContent><mc:AlternateContent>')
put(docx_dir, 'docx_rels', b'\x01' + zip_bytes([
    ('[Content_Types].xml', types, D),
    ('_rels/.rels', rels, D),
    ('word/main.xml', document, D),
]))
put(docx_dir, 'docx_plain', b'\x01' + zip_bytes([
    ('word\\document.xml', document, S),
]))
