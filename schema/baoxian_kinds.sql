-- vazarad_leixing: the insurance kinds by number, read from the code table of insured kinds (never written
-- here): id is the kind's code read as a number (NULL where it is none, or too long for a whole number),
-- baoxianleixing its name. Read only: the kinds are maintained in tab_投保险种.
CREATE VIEW vazarad_leixing AS
SELECT k.id AS id, k.baoxianleixing AS baoxianleixing, k.beizhu AS beizhu
  FROM (SELECT CASE WHEN ltrim(rtrim(t.投保险种编号)) <> '' AND len(ltrim(rtrim(t.投保险种编号))) <= 9
                     AND replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(
                         ltrim(rtrim(t.投保险种编号)), '0', ''), '1', ''), '2', ''), '3', ''), '4', ''), '5', ''),
                         '6', ''), '7', ''), '8', ''), '9', '') = ''
                    THEN CAST(ltrim(rtrim(t.投保险种编号)) AS int) END AS id,
               t.投保险种名称 AS baoxianleixing,
               CAST(NULL AS char(20)) AS beizhu
          FROM tab_投保险种 t) k;
