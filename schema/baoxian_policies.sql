-- Insurance policies and the two insurance lists read by the policy windows.
--
-- vazarad_gongsi: the insurers of the reconciliation grid's drop-down; set-up data that no window writes.
CREATE TABLE vazarad_gongsi (
    id int NOT NULL PRIMARY KEY,
    baoxiangongsi varchar(50) NULL,
    beizhu varchar(50) NULL
);

-- baoxianmingxi: one row per insured kind of a policy; a policy is the rows sharing baoxiandanhao. The
-- kind and the insurer are stored by name. Copied columns are as wide as their sources (the register's
-- plate, the kind table's name).
CREATE TABLE baoxianmingxi (
    id int NOT NULL PRIMARY KEY,
    baoxiandanhao varchar(50) NULL,
    chehao varchar(30) NULL,
    danganhao int NULL,
    niandu int NULL,
    yuefen int NULL,
    jidu int NULL,
    baoxianleixing varchar(200) NULL,
    baofei decimal(18,2) NULL,
    baoe decimal(18,2) NULL,
    beizhu varchar(200) NULL,
    toubaoriqi datetime NULL,
    kaishiriqi datetime NULL,
    shixiaoriqi datetime NULL,
    bz_zuofei int NOT NULL DEFAULT 0,
    caozuoyuan varchar(10) NULL,
    baoxiangongsi varchar(50) NULL,
    yibanli int NOT NULL DEFAULT 0
);

CREATE INDEX ix_baoxianmingxi_danhao ON baoxianmingxi (baoxiandanhao);
CREATE INDEX ix_baoxianmingxi_danganhao ON baoxianmingxi (danganhao);
-- The void list queries the policies by the day they were taken out.
CREATE INDEX ix_baoxianmingxi_toubaoriqi ON baoxianmingxi (toubaoriqi);

-- The same insurers as the code table of insurers, so that a stored name and the list agree.
INSERT INTO vazarad_gongsi (id, baoxiangongsi, beizhu) VALUES (1, '安泰财产保险', '');
INSERT INTO vazarad_gongsi (id, baoxiangongsi, beizhu) VALUES (2, '华信财产保险', '');
INSERT INTO vazarad_gongsi (id, baoxiangongsi, beizhu) VALUES (3, '国瑞保险', '');
INSERT INTO vazarad_gongsi (id, baoxiangongsi, beizhu) VALUES (4, '长运财产保险', '');
